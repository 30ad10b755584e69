#include "engine/physics/IslandGroups.h"

#include "engine/physics/BulletLayout.h"
#include "engine/physics/ManifoldPrefetch.h"

namespace eng {
namespace {

constexpr int AHEAD = 8;

// Bullet's island of a manifold: its first body's, unless that one is static.
int IslandOf(const btPersistentManifold& pManifold) {
    const btCollisionObject* a = pManifold.getBody0();
    return a->getIslandTag() >= 0 ? a->getIslandTag() : pManifold.getBody1()->getIslandTag();
}

// Where a body holds its island and sleeping state. Inlined by force: a call that only prefetches
// would be dropped.
[[gnu::always_inline]] inline void FetchIsland(const btCollisionObject* pObject) {
    bullet_layout::Fetch(pObject, bullet_layout::SLEEP_STATE);
}

}  // namespace

void IslandGroups::Solve(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands, btConstraintSolver& pSolver,
                         btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw) {
    btDispatcher* dispatcher = pWorld.getDispatcher();
    pSolver.prepareSolve(pWorld.getNumCollisionObjects(), dispatcher->getNumManifolds());
    UpdateSleeping(pWorld, pIslands);
    CollectManifolds(pWorld, *dispatcher);
    SolveIslands(pWorld, pIslands, pSolver, pInfo, pDebugDraw);
    Flush(pSolver, pInfo, pDebugDraw, dispatcher);
    pSolver.allSolved(pInfo, pDebugDraw);
}

// An island all of whose bodies are ready to sleep falls asleep; any other island's sleepers are
// woken to wait again.
void IslandGroups::UpdateSleeping(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands) {
    btCollisionObjectArray& objects = pWorld.getCollisionObjectArray();
    btUnionFind& find = pIslands.getUnionFind();
    find.sortIslands();
    const int count = find.getNumElements();
    int end = 1;
    for (int start = 0; start < count; start = end) {
        const int island = find.getElement(start).m_id;
        for (end = start + 1; end < count && find.getElement(end).m_id == island; ++end) {
        }
        bool allSleeping = true;
        for (int i = start; i < end; ++i) {
            const btCollisionObject* o = objects[find.getElement(i).m_sz];
            if (o->getIslandTag() == island &&
                (o->getActivationState() == ACTIVE_TAG || o->getActivationState() == DISABLE_DEACTIVATION))
                allSleeping = false;
        }
        for (int i = start; i < end; ++i) {
            btCollisionObject* o = objects[find.getElement(i).m_sz];
            if (o->getIslandTag() != island) continue;
            if (allSleeping) {
                o->setActivationState(ISLAND_SLEEPING);
            } else if (o->getActivationState() == ISLAND_SLEEPING) {
                o->setActivationState(WANTS_DEACTIVATION);
                o->setDeactivationTime(0.f);
            }
        }
    }
}

// The manifolds that take part, in the dispatcher's order: an awake body touches something. An
// awake kinematic body wakes what it touches.
void IslandGroups::CollectManifolds(btCollisionWorld& pWorld, btDispatcher& pDispatcher) {
    mManifolds.resize(0);
    const bool skipEmpty = pWorld.getDispatchInfo().m_deterministicOverlappingPairs;
    const int count = pDispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * AHEAD < count)
            PrefetchManifoldTail(pDispatcher.getManifoldByIndexInternal(i + 2 * AHEAD));
        if (i + AHEAD < count) {
            const btPersistentManifold* ahead = pDispatcher.getManifoldByIndexInternal(i + AHEAD);
            FetchIsland(ahead->getBody0());
            FetchIsland(ahead->getBody1());
        }
        btPersistentManifold* m = pDispatcher.getManifoldByIndexInternal(i);
        if (skipEmpty && m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a && a->getActivationState() != ISLAND_SLEEPING) || (b && b->getActivationState() != ISLAND_SLEEPING)))
            continue;
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
            b->activate();
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
            a->activate();
        if (pDispatcher.needsResponse(a, b)) mManifolds.push_back(Keyed{IslandOf(*m), m});
    }
}

// Each island with an awake body goes to the solver with its manifolds; small islands are
// gathered until a group holds more manifolds than the solver info's batch size.
void IslandGroups::SolveIslands(btCollisionWorld& pWorld, btSimulationIslandManager& pIslands,
                                btConstraintSolver& pSolver, btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw) {
    if (mOrder == ManifoldOrder::Bullet)
        mManifolds.quickSort(ByIsland());
    else
        SortStable();
    btCollisionObjectArray& objects = pWorld.getCollisionObjectArray();
    btUnionFind& find = pIslands.getUnionFind();
    btDispatcher* dispatcher = pWorld.getDispatcher();
    const int count = find.getNumElements();
    const int manifolds = mManifolds.size();
    int startManifold = 0;
    int endManifold = 1;
    int end = 1;
    for (int start = 0; start < count; start = end) {
        const int island = find.getElement(start).m_id;
        bool sleeping = true;
        for (end = start; end < count && find.getElement(end).m_id == island; ++end) {
            btCollisionObject* o = objects[find.getElement(end).m_sz];
            mIslandBodies.push_back(o);
            if (o->isActive()) sleeping = false;
        }
        int islandManifolds = 0;
        if (startManifold < manifolds && mManifolds[startManifold].Island == island) {
            for (endManifold = startManifold + 1; endManifold < manifolds && mManifolds[endManifold].Island == island;
                 ++endManifold) {
            }
            islandManifolds = endManifold - startManifold;
        }
        if (!sleeping) {
            for (int i = 0; i < mIslandBodies.size(); ++i) mBodies.push_back(mIslandBodies[i]);
            for (int i = startManifold; i < startManifold + islandManifolds; ++i) mBatch.push_back(mManifolds[i].Manifold);
            if (pInfo.m_minimumSolverBatchSize <= 1 || mBatch.size() > pInfo.m_minimumSolverBatchSize)
                Flush(pSolver, pInfo, pDebugDraw, dispatcher);
        }
        if (islandManifolds) startManifold = endManifold;
        mIslandBodies.resize(0);
    }
}

// By island, each island's manifolds in the order they came; a manifold with no island (-1, two
// bodies that are not simulated) goes first, as in Bullet's sort.
void IslandGroups::SortStable() {
    const int count = mManifolds.size();
    int top = -1;
    for (int i = 0; i < count; ++i) top = btMax(top, mManifolds[i].Island);
    mCounts.resize(top + 3);
    for (int k = 0; k < mCounts.size(); ++k) mCounts[k] = 0;
    for (int i = 0; i < count; ++i) ++mCounts[mManifolds[i].Island + 2];
    // Counted at the island plus two, summed: then the island plus one holds where it starts.
    for (int k = 1; k < mCounts.size(); ++k) mCounts[k] += mCounts[k - 1];
    mSorted.resize(count);
    for (int i = 0; i < count; ++i) mSorted[mCounts[mManifolds[i].Island + 1]++] = mManifolds[i];
    for (int i = 0; i < count; ++i) mManifolds[i] = mSorted[i];
}

void IslandGroups::Flush(btConstraintSolver& pSolver, btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw,
                         btDispatcher* pDispatcher) {
    pSolver.solveGroup(mBodies.size() ? &mBodies[0] : nullptr, mBodies.size(), mBatch.size() ? &mBatch[0] : nullptr,
                       mBatch.size(), nullptr, 0, pInfo, pDebugDraw, pDispatcher);
    mBodies.resize(0);
    mBatch.resize(0);
}

}  // namespace eng
