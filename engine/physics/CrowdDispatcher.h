#pragma once
#include <btBulletCollisionCommon.h>

namespace eng {

// Bullet's dispatcher, walking the step's pairs with the memory they need asked for ahead. The
// narrow phase of a big battle waits on memory more than it works: each pair reads two bodies,
// its algorithm and its manifold from all over the heap, in an order no cache can guess. The pairs
// and what is done with them are Bullet's own.
class CrowdDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pPairs, const btDispatcherInfo& pInfo,
                                   btDispatcher* pDispatcher) override;

private:
    btManifoldArray mManifolds;  // kept, so a step allocates nothing
};

}  // namespace eng
