/*
 * Keeps a box's local size, scales it into half extents and clamps world points to it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace eng {

void BoxCollider::SetSize(const glm::vec3& pSize) {
    // Zero or negative edges become 0.001, so the local size stays positive.
    const glm::vec3 size = glm::max(pSize, glm::vec3(0.001f));
    if (size == mSize) return;
    mSize = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ShapeAt(const glm::vec3& pScale) const {
    ColliderShape shape;
    shape.What = ColliderShape::Kind::Box;
    shape.HalfExtents = mSize * pScale * 0.5f;
    return shape;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& pWorldPoint) const {
    const glm::vec3 half = mSize * glm::abs(GetTransform().GetLossyScale()) * 0.5f;
    const glm::vec3 q = ToShapeSpace(pWorldPoint);
    const glm::vec3 c = glm::clamp(q, -half, half);
    // A point inside comes back exactly as given, without round-trip rounding.
    if (c == q) return pWorldPoint;
    return FromShapeSpace(c);
}

}  // namespace eng
