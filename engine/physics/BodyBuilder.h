#pragma once
// Private to engine/physics: the world's table of colliders and bodies, and the building and
// taking apart of their Bullet objects. Changes are marked as they come and built before the next
// step, in the order of the colliders' ids and the bodies' instance ids.
#include <btBulletDynamicsCommon.h>

#include <deque>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsSlots.h"

namespace eng {

class Collider;
class PairFilter;
class PoseSync;
class Rigidbody;
class Transform;

class BodyBuilder {
public:
    BodyBuilder(PoseSync& pSync, const PairFilter& pFilter);

    // The Bullet world the objects go into; a new one after Clear.
    void Use(btDiscreteDynamicsWorld& pWorld) { mWorld = &pWorld; }

    ColliderSlot& At(const Collider& pCollider) const;
    BodySlot& At(const Rigidbody& pBody) const;
    int ColliderSlotCount() const { return static_cast<int>(mColliderSlots.size()); }

    // ---- what colliders and bodies tell the world ----
    // In the world (a slot on first use), built before the next step.
    void Enter(Collider& pCollider);
    void Enter(Rigidbody& pBody);
    // Out of the world now; the slot stays.
    void Leave(Collider& pCollider);
    void Leave(Rigidbody& pBody);
    // Out of the table, after Leave: the component is about to be freed.
    void Forget(Collider& pCollider);
    void Forget(Rigidbody& pBody);
    void MarkChanged(Collider& pCollider);
    void MarkChanged(Rigidbody& pBody);
    void MarkResized(Collider& pCollider);
    bool InWorld(const Collider& pCollider) const { return At(pCollider).EnabledInWorld; }
    bool InWorld(const Rigidbody& pBody) const { return At(pBody).EnabledInWorld; }
    void RefreshBounds(btCollisionObject& pObject) { mWorld->updateSingleAabb(&pObject); }

    // The world's gravity, for bodies that use it.
    void SetGravity(const glm::vec3& pGravity);
    // Builds what changed; resizes in place what only changed size.
    void ProcessDirty();
    bool HasResized() const { return !mResized.empty(); }
    // A collider whose world scale the pose sync found changed.
    void QueueResize(Collider& pCollider) { mResized.push_back(&pCollider); }

    // The pose a body or standalone collider is given in Bullet, from its transform.
    btTransform StandalonePose(const Collider& pCollider) const;
    static btTransform BodyPose(const BodySlot& pSlot, const glm::vec3& pPosition, const glm::quat& pRotation);
    // Bullet's bounds of a body moved from outside: an awake body gets its bounds in the step, a
    // sleeping one now.
    void WakeMoved(btRigidBody& pBody, bool pWake);
    // Moves an object to its layer's group and mask.
    void Refilter(btCollisionObject& pObject, int pLayer);
    // Gives the slot's staged velocity to its Bullet body (waking it for any but zero).
    static void ApplyStagedVelocity(BodySlot& pSlot);

    // Every Bullet object and slot goes; the table starts empty.
    void Clear();

private:
    void TakeSlot(Collider& pCollider);
    void TakeSlot(Rigidbody& pBody);
    void FreeSlot(Collider& pCollider);
    void FreeSlot(Rigidbody& pBody);
    void MarkCollidersBelow(Rigidbody& pBody);
    void MarkBody(Rigidbody& pBody);
    void MarkCollider(Collider& pCollider);
    void DetachStandalone(Collider& pCollider);
    void DetachBody(Rigidbody& pBody);
    // A part changes or leaves its body: the body comes apart now and is built again before the
    // next step.
    void TakeApartBodyOf(Collider& pPart);
    bool Live(const Collider& pCollider) const;
    void MakeShape(Collider& pCollider);
    void BuildStandalone(Collider& pCollider);
    void BuildBody(Rigidbody& pBody);
    void PartPose(const Rigidbody& pBody, const Collider& pPart, glm::vec3& pOffset, glm::quat& pRotation) const;
    btTransform BodyPose(const Rigidbody& pBody) const;
    float BodyMass(const Rigidbody& pBody) const;
    void UpdateMassProps(Rigidbody& pBody);
    void ApplyFactors(Rigidbody& pBody);
    void MakeKinematic(btRigidBody& pBody);
    void Resize(Collider& pCollider);

    PoseSync& mSync;
    const PairFilter& mFilter;
    btDiscreteDynamicsWorld* mWorld = nullptr;
    glm::vec3 mGravity{0.0f, -9.81f, 0.0f};
    // The world's record of each registered collider and body; a freed slot is the next one's.
    // A deque, so a slot stays where it is while others are added.
    mutable std::deque<ColliderSlot> mColliderSlots;
    mutable std::deque<BodySlot> mBodySlots;
    std::vector<int> mFreeColliderSlots, mFreeBodySlots;
    std::vector<Collider*> mDirtyColliders;
    std::vector<Rigidbody*> mDirtyBodies;
    std::vector<Collider*> mResized;
    // Lists a step works through, kept between steps so that a battle's steady state allocates
    // nothing. The dirty lists swap with these, so marks made meanwhile go to a fresh list.
    std::vector<Collider*> mCollidersWork, mResizedWork, mPartsWork, mBelow;
    std::vector<Rigidbody*> mBodiesWork;
};

}  // namespace eng
