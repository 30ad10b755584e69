#include "engine/physics/BulletWorld.h"

#include "engine/physics/BulletShapes.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/CrowdDispatcher.h"
#include "engine/physics/CrowdWorld.h"
#include "engine/physics/FrozenRotationSolver.h"

namespace eng {
namespace {

// Six solver passes, the usual default of phone engines, instead of Bullet's ten: a crowd of 2,000
// soldiers pressing into each other steps about a fifth faster and settles just as well.
constexpr int SOLVER_ITERATIONS = 6;

}  // namespace

BulletWorld::BulletWorld() { Create(); }

BulletWorld::~BulletWorld() { mBuilder.Clear(); }

void BulletWorld::Create() {
    mConfig = std::make_unique<btDefaultCollisionConfiguration>();
    mDispatcher = std::make_unique<CrowdDispatcher>(mConfig.get());
    mCapsuleOnBox.General = mConfig->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    mBoxUnderCapsule.General = mConfig->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
    mDispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &mCapsuleOnBox);
    mDispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &mBoxUnderCapsule);
    mCapsulePair.General = mConfig->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
    mDispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &mCapsulePair);
    // A crowd on a ground: a grid over the ground finds its pairs for less than a tree.
    mBroadphase = std::make_unique<GridBroadphase>();
    // Soldiers never turn: their groups are solved without the angular half of every row, four
    // rows at a time.
    auto solver = std::make_unique<FrozenRotationSolver>();
    solver->SetRowOrder(FrozenRotationSolver::RowOrder::Grouped);
    mSolver = std::move(solver);
    mWorld = std::make_unique<CrowdWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfig.get());
    mWorld->Ground().SetEnabled(mFlatGround);
    // The solver takes its rows in an order of its own anyway: the manifolds need not be in Bullet's.
    mWorld->Islands().SetManifoldOrder(IslandGroups::ManifoldOrder::Stable);
    // Soldiers never turn: they move without Bullet rounding their turn afresh every step.
    mWorld->SetStraightMoves(true);
    mFilter.UseGround(&mWorld->Ground());
    mWorld->getPairCache()->setOverlapFilterCallback(&mFilter);
    mWorld->setGravity(ToBt(mGravity));
    mWorld->getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    // Bullet refreshes the bounds of every object each step unless told otherwise; here only awake
    // ones are, and whatever moves a sleeping or static object refreshes its bounds itself (the
    // standalone and resize paths, the pose sync and Rigidbody::Sleep).
    mWorld->setForceUpdateAllAabbs(false);
    mBuilder.Use(*mWorld);
}

void BulletWorld::SetLayerCollision(int pLayerA, int pLayerB, bool pCollide) {
    mFilter.SetLayerCollision(pLayerA, pLayerB, pCollide);
    RefilterAll();
}

void BulletWorld::SetFlatGround(bool pOn) {
    if (mFlatGround == pOn) return;
    mFlatGround = pOn;
    mWorld->Ground().SetEnabled(pOn);
    RefilterAll();
}

// Every object meets the others anew through the filter.
void BulletWorld::RefilterAll() {
    for (const PoseSync::BodyRecord& r : mSync.Bodies()) mBuilder.Refilter(*r.Body, r.Slot->Layer);
    for (const PoseSync::StandaloneRecord& r : mSync.Standalone()) mBuilder.Refilter(*r.Bullet, r.Slot->Layer);
}

void BulletWorld::SetGravity(const glm::vec3& pGravity) {
    mGravity = pGravity;
    mWorld->setGravity(ToBt(pGravity));
    mBuilder.SetGravity(pGravity);
}

void BulletWorld::Step(float pDelta, ContactTracker& pPairs) {
    mBuilder.ProcessDirty();
    mSync.SyncIn(mBuilder);
    mWorld->stepSimulation(pDelta, 1, pDelta);
    mSync.SyncOut();
    mPairs.Collect(*mDispatcher, mWorld->Ground().Touching(), pPairs);
}

void BulletWorld::Clear() {
    mBuilder.Clear();
    mWorld.reset();
    mSolver.reset();
    mBroadphase.reset();
    mDispatcher.reset();
    mConfig.reset();
    Create();
}

}  // namespace eng
