#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A box of the given size (full edge lengths in local units) around its centre.
class BoxCollider : public Collider {
public:
    glm::vec3 GetSize() const { return mSize; }
    void SetSize(const glm::vec3& pSize);

    glm::vec3 ClosestPoint(const glm::vec3& pWorldPoint) const override;

private:
    ColliderShape ShapeAt(const glm::vec3& pScale) const override;

    glm::vec3 mSize{1.0f};
};

}  // namespace eng
