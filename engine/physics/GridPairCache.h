#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <vector>

namespace eng {

// Bullet's hashed pair cache, for the grid: taking one object's pairs out (an arrow that lands, a
// soldier that dies) walks every pair of the world twice in Bullet's own (once to free their
// contact data, once to drop them); here the grid's proxies know their partners, so the object's
// few pairs are looked up directly, and they are freed and dropped in the very order Bullet's
// walks would take them: the pairs and manifolds come out in the same order, and every result
// with them.
class GridPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB) override;
    void* removeOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB, btDispatcher* pDispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) override;

private:
    // pProxy's pairs by their place in the pair array, lowest first.
    void PlacesOf(btBroadphaseProxy* pProxy);

    std::vector<btBroadphasePair*> mFound;  // kept, so a removal allocates nothing
    std::vector<int> mPlaces;
};

}  // namespace eng
