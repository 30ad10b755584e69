#pragma once
// Private to engine/physics: the Bullet side of the world. It owns Bullet's world and the rooms
// that work on it: the pair filter, the body builder (the table of colliders and bodies, and their
// Bullet objects), the pose sync and the pair collector. Ids, events and the public face stay
// with PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/BodyBuilder.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/CapsulePairAlgorithm.h"
#include "engine/physics/CrowdWorld.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/PairCollector.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PoseSync.h"

namespace eng {

class ContactTracker;

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();

    BodyBuilder& Builder() { return mBuilder; }
    const BodyBuilder& Builder() const { return mBuilder; }

    void SetLayerCollision(int pLayerA, int pLayerB, bool pCollide);
    bool LayersCollide(int pLayerA, int pLayerB) const { return mFilter.LayersCollide(pLayerA, pLayerB); }
    glm::vec3 GetGravity() const { return mGravity; }
    void SetGravity(const glm::vec3& pGravity);
    int ObjectCount() const { return mWorld->getNumCollisionObjects(); }
    // Bodies that cannot turn stand on a large flat ground without contacts (on by default).
    void SetFlatGround(bool pOn);
    bool FlatGroundOn() const { return mFlatGround; }

    // One step: what changed is built, poses go in, Bullet steps, poses come out, and the touching
    // pairs go to pPairs.
    void Step(float pDelta, ContactTracker& pPairs);

    // Every Bullet object and slot goes; the world starts empty.
    void Clear();

private:
    void Create();
    void RefilterAll();

    PairFilter mFilter;
    PoseSync mSync;
    BodyBuilder mBuilder{mSync, mFilter};
    PairCollector mPairs{mBuilder};
    glm::vec3 mGravity{0.0f, -9.81f, 0.0f};
    bool mFlatGround = true;

    std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
    // Soldiers standing on the ground and the board, and pressing on each other: outlive the
    // dispatcher that holds them.
    CapsuleBoxAlgorithm::CreateFunc mCapsuleOnBox{false};
    CapsuleBoxAlgorithm::CreateFunc mBoxUnderCapsule{true};
    CapsulePairAlgorithm::CreateFunc mCapsulePair;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<GridBroadphase> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    std::unique_ptr<CrowdWorld> mWorld;
};

}  // namespace eng
