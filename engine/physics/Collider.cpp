#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider() : mPhysicsId(PhysicsWorld::Instance().NextColliderId()) {}

Collider::~Collider() {
    if (mRegistered) PhysicsWorld::Instance().Unregister(*this);
    delete mObject;
    if (!mPartOf) delete mShape;
}

void Collider::SetIsTrigger(bool pIsTrigger) {
    if (mIsTrigger == pIsTrigger) return;
    mIsTrigger = pIsTrigger;
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Collider::SetCenter(const glm::vec3& pCenter) {
    if (mCenter == pCenter) return;
    mCenter = pCenter;
    // The centre moves the shape inside its body: rebuild.
    PhysicsWorld::Instance().MarkDirty(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (Transform* t = &GetTransform(); t; t = t->GetParent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Instance().Register(*this); }
void Collider::OnDisable() { PhysicsWorld::Instance().Remove(*this); }
void Collider::OnDestroy() { PhysicsWorld::Instance().Unregister(*this); }

void Collider::ShapeChanged() { PhysicsWorld::Instance().MarkResized(*this); }

glm::vec3 Collider::ToShapeSpace(const glm::vec3& pWorld) const {
    const Transform& t = GetTransform();
    const glm::quat rot = t.GetRotation();
    const glm::vec3 centre = t.GetPosition() + rot * (mCenter * t.GetLossyScale());
    return glm::conjugate(rot) * (pWorld - centre);
}

glm::vec3 Collider::FromShapeSpace(const glm::vec3& pShape) const {
    const Transform& t = GetTransform();
    const glm::quat rot = t.GetRotation();
    const glm::vec3 centre = t.GetPosition() + rot * (mCenter * t.GetLossyScale());
    return centre + rot * pShape;
}

}  // namespace eng
