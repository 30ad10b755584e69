#pragma once
// Private to engine/physics: the Bullet side of the world. It owns Bullet's world and the slot
// table of the colliders and bodies in it, builds and takes apart their Bullet objects, resizes
// shapes, and moves poses in before a step and out after it. Ids, events and the public face stay
// with PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class ContactTracker;
class GameObject;

// Layers first; then pairs that can never matter are kept out of the dispatcher altogether: two
// things that are static or kinematic meet only when one is a trigger and a rigid body is involved.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* pA, btBroadphaseProxy* pB) const override;
};

class BulletWorld {
public:
    BulletWorld();

    std::unique_ptr<btDefaultCollisionConfiguration> Config;
    // Soldiers standing on the ground and the board: outlive the dispatcher that holds them.
    CapsuleBoxAlgorithm::CreateFunc CapsuleOnBox{false};
    CapsuleBoxAlgorithm::CreateFunc BoxUnderCapsule{true};
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<GridBroadphase> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    PairFilter Filter;

    std::uint32_t Masks[PhysicsWorld::LAYER_COUNT];
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};

    // The world's record of each registered collider and body; a freed slot is the next one's.
    // A deque, so a slot stays where it is while others are added.
    mutable std::deque<ColliderSlot> ColliderSlots;
    mutable std::deque<BodySlot> BodySlots;
    std::vector<int> FreeColliderSlots, FreeBodySlots;
    std::vector<Collider*> DirtyColliders;
    std::vector<Rigidbody*> DirtyBodies;
    std::vector<Collider*> Resized;
    // Lists a step works through, kept between steps so that a battle's steady state allocates
    // nothing. The dirty lists swap with these, so marks made meanwhile go to a fresh list.
    std::vector<Collider*> CollidersWork, ResizedWork, PartsWork, Below;
    std::vector<Rigidbody*> BodiesWork;
    // Bodies with a Bullet body, with what the pose sync reads of each: one record a step walks in
    // order instead of three scattered ones. Fixed while the Bullet body stands (a change to any of
    // it rebuilds the body before the next step).
    struct SyncRecord {
        Rigidbody* Owner;
        btRigidBody* Body;
        BodySlot* Slot;
        GameObject* Object;
        bool Kinematic;
        bool FreezeRotation;
    };
    std::vector<SyncRecord> Simulated;
    // Colliders with their own Bullet object, likewise.
    struct StandaloneRecord {
        Collider* Owner;
        ColliderSlot* Slot;
        GameObject* Object;
        btCollisionObject* Bullet;
    };
    std::vector<StandaloneRecord> Standalone;
    std::uint64_t SyncedScaleEpoch = ~std::uint64_t{0};

    void Create();
    void LetStillThingsSleep();
    int Mask(int pLayer) const { return static_cast<int>(Masks[pLayer & 31]); }

    ColliderSlot& At(const Collider& pCollider) const { return ColliderSlots[static_cast<size_t>(pCollider.mSlot)]; }
    BodySlot& At(const Rigidbody& pBody) const { return BodySlots[static_cast<size_t>(pBody.mSlot)]; }
    void TakeSlot(Collider& pCollider);
    void TakeSlot(Rigidbody& pBody);
    void FreeSlot(Collider& pCollider);
    void FreeSlot(Rigidbody& pBody);
    void MarkCollidersBelow(Rigidbody& pBody);

    // ---- building ----
    void DetachStandalone(Collider& pCollider);
    void DetachBody(Rigidbody& pBody);
    bool Live(const Collider& pCollider);
    void MakeShape(Collider& pCollider);
    void BuildStandalone(Collider& pCollider);
    btTransform StandalonePose(const Collider& pCollider) const;
    void PartPose(const Rigidbody& pBody, const Collider& pPart, glm::vec3& pOffset, glm::quat& pRotation);
    btTransform BodyPose(const Rigidbody& pBody) const;
    static btTransform BodyPose(const BodySlot& pSlot, const glm::vec3& pPosition, const glm::quat& pRotation);
    static void WorldPose(const Transform& pTransform, glm::vec3& pPosition, glm::quat& pRotation);
    float BodyMass(const Rigidbody& pBody) const;
    void UpdateMassProps(Rigidbody& pBody);
    void ApplyFactors(Rigidbody& pBody);
    void BuildBody(Rigidbody& pBody);
    void MakeKinematic(btRigidBody& pBody);
    void WakeMoved(btRigidBody& pBody, bool pWake);
    void RefreshBounds(btRigidBody& pBody);
    // Gives the slot's staged velocity to its Bullet body (waking it for any but zero).
    static void ApplyStagedVelocity(BodySlot& pSlot);
    void MarkBody(Rigidbody& pBody);
    void MarkCollider(Collider& pCollider);
    // A part changes or leaves its body: the body comes apart now and is built again before the
    // next step.
    void TakeApartBodyOf(Collider& pPart);
    void Resize(Collider& pCollider);
    void ProcessDirty();

    // ---- syncing ----
    void Refilter(btCollisionObject* pObject, int pLayer);
    void SyncIn();
    void SyncOut();

    // ---- contacts: the step's touching pairs, handed to the tracker by collider id ----
    Collider* ColliderOf(const btCollisionObject* pObject, int pIndex);
    void AddPair(ContactTracker& pPairs, const btCollisionObject* pA, const btCollisionObject* pB, Collider* pCa,
                 Collider* pCb);
    void AddPair(ContactTracker& pPairs, const btCollisionObject* pA, const btCollisionObject* pB, int pKeyA, int pKeyB);
    void CollectPairs(ContactTracker& pPairs);

    // Every Bullet object and slot goes; the world starts empty.
    void Clear();
};

}  // namespace eng
