#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletShapes.h"

namespace eng {

void SphereCollider::SetRadius(float pRadius) {
    pRadius = std::max(pRadius, 0.001f);
    if (pRadius == mRadius) return;
    mRadius = pRadius;
    ShapeChanged();
}

float SphereCollider::WorldRadius(const glm::vec3& pScale) const {
    return mRadius * std::max({pScale.x, pScale.y, pScale.z});
}

float SphereCollider::HalfHeight(const glm::vec3& pScale) const { return WorldRadius(pScale); }

btCollisionShape* SphereCollider::CreateShape(const glm::vec3& pScale) const {
    return new btSphereShape(WorldRadius(pScale));
}

bool SphereCollider::ResizeShape(btCollisionShape* pShape, const glm::vec3& pScale) const {
    static_cast<btSphereShape*>(pShape)->setUnscaledRadius(WorldRadius(pScale));
    return true;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& pWorldPoint) const {
    const float r = WorldRadius(glm::abs(GetTransform().GetLossyScale()));
    const glm::vec3 q = ToShapeSpace(pWorldPoint);
    const float len = glm::length(q);
    if (len <= r) return pWorldPoint;
    return FromShapeSpace(q * (r / len));
}

}  // namespace eng
