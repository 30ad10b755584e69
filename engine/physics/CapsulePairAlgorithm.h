#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btManifoldResult;
class btPersistentManifold;

namespace eng {

// Contacts between two capsules: the closest points of their core segments, as the configuration's
// own convex test finds them for a capsule pair, with the manifold written straight from here. In a
// crowd of capsules this is most of the narrow phase, and the general path spends much of it on its
// way to the same few lines: shape checks, calls through the result and across the library. The
// point written, its place in the manifold and the refresh are the general test's to the bit.
//
// A capsule pair inside a compound (sharing the compound's manifold) and a world with contact
// callbacks installed keep the general test.
class CapsulePairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& pInfo, const btCollisionObjectWrapper* pBody0,
                         const btCollisionObjectWrapper* pBody1)
        : btActivatingCollisionAlgorithm(pInfo, pBody0, pBody1) {}
    ~CapsulePairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* pBody0, const btCollisionObjectWrapper* pBody1,
                          const btDispatcherInfo& pInfo, btManifoldResult* pResult) override;
    btScalar calculateTimeOfImpact(btCollisionObject* pBody0, btCollisionObject* pBody1, const btDispatcherInfo& pInfo,
                                   btManifoldResult* pResult) override;
    void getAllContactManifolds(btManifoldArray& pManifolds) override;

    // Registered for capsule-capsule; General is the configuration's own function for the pair.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& pInfo,
                                                       const btCollisionObjectWrapper* pBody0,
                                                       const btCollisionObjectWrapper* pBody1) override;
        btCollisionAlgorithmCreateFunc* General = nullptr;
    };

private:
    // The contact point as the result would add it: in the manifold's own order of bodies, onto the
    // nearest point it already holds or as a new one.
    void AddPoint(const btManifoldResult& pResult, const btCollisionObjectWrapper* pBody0,
                  const btCollisionObjectWrapper* pBody1, const btVector3& pNormalOnB, const btVector3& pPointOnB,
                  btScalar pDepth);

    btPersistentManifold* mManifold = nullptr;
};

}  // namespace eng
