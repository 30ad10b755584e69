/*
 * Passes a collider's lifecycle and property changes on to PhysicsSlots, and converts points for
 * the shapes' ClosestPoint. Trigger and centre changes mark it dirty, while size changes take the
 * separate resize path.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider() : mPhysicsId(PhysicsSlots::NextColliderId()) {}

// OnDestroy unregisters too, so Unregister must accept a collider that is already out.
Collider::~Collider() { PhysicsSlots::Unregister(*this); }

void Collider::SetIsTrigger(bool pIsTrigger) {
    if (mIsTrigger == pIsTrigger) return;
    mIsTrigger = pIsTrigger;
    PhysicsSlots::MarkDirty(*this);
}

void Collider::SetCenter(const glm::vec3& pCenter) {
    if (mCenter == pCenter) return;
    mCenter = pCenter;
    // The centre moves the shape inside its body: rebuild.
    PhysicsSlots::MarkDirty(*this);
}

// A disabled Rigidbody is passed over and the search goes on to the parents.
Rigidbody* Collider::GetAttachedRigidbody() const {
    for (Transform* t = &GetTransform(); t; t = t->GetParent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsSlots::Register(*this); }
void Collider::OnDisable() { PhysicsSlots::Remove(*this); }
void Collider::OnDestroy() { PhysicsSlots::Unregister(*this); }

void Collider::ShapeChanged() { PhysicsSlots::MarkResized(*this); }

// Only the centre is scaled, so distances stay in world units: with centre (0, 1, 0), scale 2 and
// no rotation at the origin, world (0, 3, 0) becomes (0, 1, 0).
glm::vec3 Collider::ToShapeSpace(const glm::vec3& pWorld) const {
    const Transform& t = GetTransform();
    const glm::quat rot = t.GetRotation();
    const glm::vec3 centre = t.GetPosition() + rot * (mCenter * t.GetLossyScale());
    return glm::conjugate(rot) * (pWorld - centre);
}

// Must compute the same centre as ToShapeSpace to undo it.
glm::vec3 Collider::FromShapeSpace(const glm::vec3& pShape) const {
    const Transform& t = GetTransform();
    const glm::quat rot = t.GetRotation();
    const glm::vec3 centre = t.GetPosition() + rot * (mCenter * t.GetLossyScale());
    return centre + rot * pShape;
}

}  // namespace eng
