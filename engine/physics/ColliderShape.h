#pragma once
#include <glm/glm.hpp>

namespace eng {

// A collider's shape at a given world scale, as plain numbers: the physics world builds (or
// resizes) its own shape from it, so a collider knows nothing of the engine that simulates it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind What = Kind::Box;
    glm::vec3 HalfExtents{0.5f};  // a box's
    float Radius = 0.5f;          // a sphere's or a capsule's
    float HalfLine = 0.0f;        // half of a capsule's straight part, upright along Y

    // Half of the shape's height along Y, to keep a growing body's feet on the ground.
    float HalfHeight() const {
        switch (What) {
            case Kind::Box: return HalfExtents.y;
            case Kind::Sphere: return Radius;
            case Kind::Capsule: return Radius + HalfLine;
        }
        return 0.0f;
    }
};

}  // namespace eng
