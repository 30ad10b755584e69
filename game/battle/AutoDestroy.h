#pragma once
#include "engine/core/Component.h"

namespace game {

// Removes its object a fixed time after it came to life (one-shot effects).
class AutoDestroy : public eng::Component {
public:
    float Delay = 3.0f;  // seconds

    void Start() override;
};

}  // namespace game
