/*
 * Holds a sphere's size and measures it in the world: the shape description and the closest-point
 * query both get their radius from WorldRadius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

void SphereCollider::SetRadius(float pRadius) {
    pRadius = std::max(pRadius, 0.001f);
    if (pRadius == mRadius) return;
    mRadius = pRadius;
    ShapeChanged();
}

float SphereCollider::WorldRadius(const glm::vec3& pScale) const {
    // A radius of 0.5 under scale (1, 3, 2) gives 1.5.
    return mRadius * std::max({pScale.x, pScale.y, pScale.z});
}

ColliderShape SphereCollider::ShapeAt(const glm::vec3& pScale) const {
    ColliderShape shape;
    shape.What = ColliderShape::Kind::Sphere;
    shape.Radius = WorldRadius(pScale);
    return shape;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& pWorldPoint) const {
    const float r = WorldRadius(glm::abs(GetTransform().GetLossyScale()));
    const glm::vec3 q = ToShapeSpace(pWorldPoint);
    const float len = glm::length(q);
    // A point inside is its own closest point; returning here also keeps a zero length out of the
    // division below.
    if (len <= r) return pWorldPoint;
    return FromShapeSpace(q * (r / len));
}

}  // namespace eng
