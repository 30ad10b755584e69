#include "engine/physics/CrowdDispatcher.h"

#include "engine/core/Prefetch.h"
#include "engine/physics/BulletLayout.h"
#include "engine/physics/ManifoldPrefetch.h"

namespace eng {
namespace {

// How many pairs ahead each stage asks: first for the pair's proxies and algorithm, then (those
// having arrived) for the bodies and the manifold, then for the shapes.
constexpr int AHEAD_FAR = 12;
constexpr int AHEAD_MID = 8;
constexpr int AHEAD_NEAR = 4;

// Inlined by force: a call that only prefetches counts as doing nothing to the compiler, which
// drops it.
[[gnu::always_inline]] inline void FetchObject(const btCollisionObject* pObject) {
    // The pose, the shape and flags, the user data: where a pair's test reads.
    bullet_layout::Fetch(pObject, bullet_layout::POSE);
    bullet_layout::Fetch(pObject, bullet_layout::PAIR_FIELDS);
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* pProxy) {
    return static_cast<const btCollisionObject*>(pProxy->m_clientObject);
}

class FetchingCallback : public btOverlapCallback {
public:
    FetchingCallback(btCollisionDispatcher& pDispatcher, const btDispatcherInfo& pInfo, btBroadphasePair* pFirst,
                     int pCount, btManifoldArray& pManifolds)
        : mDispatcher(pDispatcher), mInfo(pInfo), mFirst(pFirst), mCount(pCount), mManifolds(pManifolds) {}

    bool processOverlap(btBroadphasePair& pPair) override {
        const long at = &pPair - mFirst;
        // A sorted copy of the pairs (Bullet's deterministic order) is walked without fetching.
        if (at >= 0 && at < mCount) FetchAhead(static_cast<int>(at));
        (*mDispatcher.getNearCallback())(pPair, mDispatcher, mInfo);
        return false;
    }

private:
    [[gnu::always_inline]] void FetchAhead(int pAt) {
        if (pAt + AHEAD_FAR < mCount) {
            const btBroadphasePair& p = mFirst[pAt + AHEAD_FAR];
            PrefetchLines(p.m_pProxy0, 1);
            PrefetchLines(p.m_pProxy1, 1);
            if (p.m_algorithm) PrefetchLines(p.m_algorithm, 3);  // pooled without line alignment
        }
        if (pAt + AHEAD_MID < mCount) {
            const btBroadphasePair& p = mFirst[pAt + AHEAD_MID];
            FetchObject(ObjectOf(p.m_pProxy0));
            FetchObject(ObjectOf(p.m_pProxy1));
            if (p.m_algorithm) {
                mManifolds.resizeNoInitialize(0);
                p.m_algorithm->getAllContactManifolds(mManifolds);
                for (int i = 0; i < mManifolds.size(); ++i) PrefetchManifold(mManifolds[i]);
            }
        }
        // A shape of a few dozen bytes may straddle two lines.
        if (pAt + AHEAD_NEAR < mCount) {
            const btBroadphasePair& p = mFirst[pAt + AHEAD_NEAR];
            PrefetchLines(ObjectOf(p.m_pProxy0)->getCollisionShape(), 2);
            PrefetchLines(ObjectOf(p.m_pProxy1)->getCollisionShape(), 2);
        }
    }

    btCollisionDispatcher& mDispatcher;
    const btDispatcherInfo& mInfo;
    btBroadphasePair* mFirst;
    int mCount;
    btManifoldArray& mManifolds;
};

}  // namespace

void CrowdDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pPairs, const btDispatcherInfo& pInfo,
                                                btDispatcher* pDispatcher) {
    FetchingCallback callback(*this, pInfo, pPairs->getOverlappingPairArrayPtr(), pPairs->getNumOverlappingPairs(),
                              mManifolds);
    pPairs->processAllOverlappingPairs(&callback, pDispatcher, pInfo);
}

}  // namespace eng
