#include "engine/physics/BoxCollider.h"

// Bullet's inline box code, emitted here for our resizable box, trips GCC's flow analysis.
// clang has no such warning and would warn about the unknown name instead.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/core/GameObject.h"
#include "engine/physics/BulletShapes.h"

namespace eng {

void BoxCollider::SetSize(const glm::vec3& pSize) {
    const glm::vec3 size = glm::max(pSize, glm::vec3(0.001f));
    if (size == mSize) return;
    mSize = size;
    ShapeChanged();
}

float BoxCollider::HalfHeight(const glm::vec3& pScale) const { return mSize.y * pScale.y * 0.5f; }

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& pScale) const {
    return new ResizableBox(ToBt(mSize * pScale * 0.5f));
}

bool BoxCollider::ResizeShape(btCollisionShape* pShape, const glm::vec3& pScale) const {
    static_cast<ResizableBox*>(pShape)->Resize(ToBt(mSize * pScale * 0.5f));
    return true;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& pWorldPoint) const {
    const glm::vec3 half = mSize * glm::abs(GetTransform().GetLossyScale()) * 0.5f;
    const glm::vec3 q = ToShapeSpace(pWorldPoint);
    const glm::vec3 c = glm::clamp(q, -half, half);
    if (c == q) return pWorldPoint;
    return FromShapeSpace(c);
}

}  // namespace eng
