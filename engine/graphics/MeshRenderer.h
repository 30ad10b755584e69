#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Primitive.h"

namespace eng {

// A shaded primitive drawn at its object's transform. The shape's unit size is 1 (a box of 1 x 1 x 1,
// a sphere of diameter 1, a capsule or cylinder 1 wide and 2 high along Y, a plane 10 x 10 on XZ);
// mOffset and mSize place and size it inside the object without touching the transform.
class MeshRenderer : public Component {
public:
    Primitive mShape = Primitive::Box;
    Color mColor{};
    glm::vec3 mOffset{0.0f};
    glm::vec3 mSize{1.0f};
    glm::vec3 mEulerOffset{0.0f};
    bool mCastShadow = true;
    // Drawn with the emissive colour only (effects, glows).
    bool mUnlit = false;
};

}  // namespace eng
