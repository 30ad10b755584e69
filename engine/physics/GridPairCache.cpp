#include "engine/physics/GridPairCache.h"

#include <algorithm>

#include "engine/physics/GridBroadphase.h"

namespace eng {

btBroadphasePair* GridPairCache::addOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(pA, pB);
    if (getNumOverlappingPairs() != before) GridBroadphase::Listed(pA, pB);
    return pair;
}

void* GridPairCache::removeOverlappingPair(btBroadphaseProxy* pA, btBroadphaseProxy* pB, btDispatcher* pDispatcher) {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(pA, pB, pDispatcher);
    if (getNumOverlappingPairs() != before) GridBroadphase::Dropped(pA, pB);
    return data;
}

void GridPairCache::PlacesOf(btBroadphaseProxy* pProxy) {
    mFound.clear();
    mPlaces.clear();
    GridBroadphase::PairsOf(pProxy, *this, mFound);
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (const btBroadphasePair* pair : mFound) mPlaces.push_back(static_cast<int>(pair - first));
    std::sort(mPlaces.begin(), mPlaces.end());
}

// Bullet's walk frees each pair's contact data in the pairs' order, which decides the order of
// the manifolds left.
void GridPairCache::cleanProxyFromPairs(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) {
    PlacesOf(pProxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int place : mPlaces) cleanOverlappingPair(pairs[place], pDispatcher);
}

// Bullet's walk drops a pair by moving the last pair into its place and looks at that place again:
// the lowest place of the proxy's pairs goes first, and it stays the lowest when the pair moved
// into it is one of them too.
void GridPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) {
    PlacesOf(pProxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    while (!mPlaces.empty()) {
        const int place = mPlaces.front();
        const int last = pairs.size() - 1;
        const btBroadphasePair& pair = pairs[place];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, pDispatcher);
        if (place != last && mPlaces.back() == last)
            mPlaces.pop_back();  // the moved pair is the proxy's too, now at this place
        else
            mPlaces.erase(mPlaces.begin());
    }
}

}  // namespace eng
