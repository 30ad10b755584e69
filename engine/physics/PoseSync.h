#pragma once
// Private to engine/physics: poses between the game's transforms and Bullet's objects. Before a
// step, kinematic bodies and standalone colliders take their transforms' poses (and dynamic bodies
// moved from code are teleported); after it, dynamic bodies write theirs back. Each walks one
// record per object in order, the memory of the records ahead asked for as it goes.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsSlots.h"

namespace eng {

class BodyBuilder;
class Collider;
class GameObject;
class Rigidbody;

class PoseSync {
public:
    // A body with a Bullet body, with what the sync reads of it; fixed while the Bullet body
    // stands (a change to any of it rebuilds the body before the next step).
    struct BodyRecord {
        Rigidbody* Owner;
        btRigidBody* Body;
        BodySlot* Slot;
        GameObject* Object;
        bool Kinematic;
        bool FreezeRotation;
    };
    // A collider with a Bullet object of its own, likewise.
    struct StandaloneRecord {
        Collider* Owner;
        ColliderSlot* Slot;
        GameObject* Object;
        btCollisionObject* Bullet;
    };

    void Add(const BodyRecord& pRecord) { mBodies.push_back(pRecord); }
    void Add(const StandaloneRecord& pRecord) { mStandalone.push_back(pRecord); }
    void Remove(const Rigidbody& pOwner);
    void Remove(const Collider& pOwner);
    const std::vector<BodyRecord>& Bodies() const { return mBodies; }
    const std::vector<StandaloneRecord>& Standalone() const { return mStandalone; }

    // The transforms' poses (and layers and sizes) into Bullet; what changed size is resized.
    void SyncIn(BodyBuilder& pBuilder);
    // The dynamic bodies' poses out of Bullet.
    void SyncOut();
    void Clear();

private:
    std::vector<BodyRecord> mBodies;
    std::vector<StandaloneRecord> mStandalone;
    std::uint64_t mSyncedScaleEpoch = ~std::uint64_t{0};
};

}  // namespace eng
