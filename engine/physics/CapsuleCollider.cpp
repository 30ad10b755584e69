/*
 * Keeps a capsule's radius and height at or above their minimums, reports real changes through
 * ShapeChanged, and sizes both the physics shape and closest-point queries through Dimensions.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

void CapsuleCollider::SetRadius(float pRadius) {
    pRadius = std::max(pRadius, 0.001f);
    if (pRadius == mRadius) return;
    mRadius = pRadius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float pHeight) {
    pHeight = std::max(pHeight, 0.0f);
    if (pHeight == mHeight) return;
    mHeight = pHeight;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const glm::vec3& pScale, float& pRadius, float& pHalfLine) const {
    pRadius = mRadius * std::max(pScale.x, pScale.z);
    const float halfTotal = std::max(mHeight * pScale.y * 0.5f, pRadius);
    pHalfLine = halfTotal - pRadius;
}

ColliderShape CapsuleCollider::ShapeAt(const glm::vec3& pScale) const {
    ColliderShape shape;
    shape.What = ColliderShape::Kind::Capsule;
    Dimensions(pScale, shape.Radius, shape.HalfLine);
    return shape;
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& pWorldPoint) const {
    float r, line;
    Dimensions(glm::abs(GetTransform().GetLossyScale()), r, line);
    const glm::vec3 q = ToShapeSpace(pWorldPoint);
    const glm::vec3 axis{0.0f, std::clamp(q.y, -line, line), 0.0f};
    const glm::vec3 d = q - axis;
    const float len = glm::length(d);
    // Beyond this return len is greater than a non-negative r, so the division below never divides
    // by zero.
    if (len <= r) return pWorldPoint;
    return FromShapeSpace(axis + d * (r / len));
}

}  // namespace eng
