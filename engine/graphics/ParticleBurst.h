#pragma once
#include "engine/core/Component.h"
#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace eng {

// A short burst of particles at its object, started when the object comes to life; the renderer
// animates it from mStartTime (game seconds) over mLifetime.
class ParticleBurst : public Component {
public:
    Color mColor{1.0f, 0.9f, 0.3f, 1.0f};
    int mCount = 24;
    float mSpeed = 3.0f;
    float mSize = 0.12f;
    float mLifetime = 0.6f;
    float mGravity = -6.0f;
    double mStartTime = 0.0;
    // Where the particles start, in the object's own space.
    glm::vec3 mOffset{0.0f};

    void OnEnable() override;
};

}  // namespace eng
