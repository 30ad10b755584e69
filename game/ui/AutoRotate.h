#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Turns its object about its own axes, Speed degrees per game second for each axis.
class AutoRotate : public eng::Component {
public:
    void Update() override;

    glm::vec3 Speed{0.0f};
};

}  // namespace game
