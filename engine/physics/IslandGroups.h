#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace eng {

// Bullet's island pass for a world without joints: which bodies sleep, the manifolds of each
// island, and the groups handed to the solver, as Bullet's island manager and world make them.
// Bullet sorts the manifolds by island with a comparison that reads both bodies of a manifold
// through two pointers, thousands of times over a big crowd; here each manifold's island is read
// once and the same sort runs on the copies, so the order (and with it every result) is Bullet's.
//
// Bullet's quicksort is not stable: the order of an island's manifolds is whatever its partitions
// leave. SetManifoldOrder(Stable) keeps the dispatcher's order within an island instead, which a
// counting sort gives in one pass over the manifolds rather than a sort's many; the solver then
// meets the same manifolds in another order, so results are no longer Bullet's to the bit.
class IslandGroups {
public:
    enum class ManifoldOrder {
        Bullet,  // Bullet's sort, to the bit
        Stable,  // each island's manifolds in the dispatcher's order
    };
    void SetManifoldOrder(ManifoldOrder pOrder) { mOrder = pOrder; }

    void Solve(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands, btConstraintSolver& pSolver,
               btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw);

private:
    struct Keyed {
        int Island;
        btPersistentManifold* Manifold;
    };
    struct ByIsland {
        bool operator()(const Keyed& pA, const Keyed& pB) const { return pA.Island < pB.Island; }
    };

    void UpdateSleeping(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands);
    void CollectManifolds(btCollisionWorld& pWorld, btDispatcher& pDispatcher);
    void SolveIslands(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands, btConstraintSolver& pSolver,
                      btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw);
    void SortStable();
    void Flush(btConstraintSolver& pSolver, btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw,
               btDispatcher* pDispatcher);

    ManifoldOrder mOrder = ManifoldOrder::Bullet;
    btAlignedObjectArray<Keyed> mManifolds, mSorted;
    btAlignedObjectArray<int> mCounts;
    btAlignedObjectArray<btCollisionObject*> mIslandBodies, mBodies;
    btAlignedObjectArray<btPersistentManifold*> mBatch;
};

}  // namespace eng
