#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <vector>

namespace eng {

class GridBroadphase;

// Bullet's hashed pair cache, for the grid: taking one object's pairs out (an arrow that lands, a
// soldier that dies) walks every pair of the world twice in Bullet's own (once to free their
// contact data, once to drop them); here the grid finds the object's few pairs among its
// neighbours, and they are freed and dropped in the very order Bullet's walks would take them, so
// the pairs and manifolds come out in the same order, and every result with them. The cache counts
// each object's pairs, and when the neighbours do not hold them all it walks as Bullet does.
class GridPairCache : public btHashedOverlappingPairCache {
public:
    explicit GridPairCache(GridBroadphase& pGrid) : mGrid(pGrid) {}

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB) override;
    void* removeOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB, btDispatcher* pDispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) override;

private:
    // pProxy's pairs by their place in the pair array, lowest first; false when the grid cannot
    // vouch for having found them all.
    bool PlacesOf(btBroadphaseProxy* pProxy);

    GridBroadphase& mGrid;
    std::vector<btBroadphasePair*> mFound;  // kept, so a removal allocates nothing
    std::vector<int> mPlaces;
};

}  // namespace eng
