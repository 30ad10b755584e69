#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace eng {

// Contacts between a capsule and a box. A crowd stands on a few big boxes (the ground, the board's
// blocks), and the general convex test costs most of a big battle's step. While the capsule's lowest
// point lies over the box's flat top face and the top face is plainly the way out, the contact is
// that point against the face's plane, computed directly; anywhere else (edges, sides, deep inside)
// the general test takes over, unless the two are plainly too far apart to touch. Both write the
// same manifold, so a contact carries on across the switch.
class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& pInfo, const btCollisionObjectWrapper* pBody0,
                        const btCollisionObjectWrapper* pBody1, bool pSwapped, btCollisionAlgorithmCreateFunc* pGeneral);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* pBody0, const btCollisionObjectWrapper* pBody1,
                          const btDispatcherInfo& pInfo, btManifoldResult* pResult) override;
    btScalar calculateTimeOfImpact(btCollisionObject* pBody0, btCollisionObject* pBody1, const btDispatcherInfo& pInfo,
                                   btManifoldResult* pResult) override;
    void getAllContactManifolds(btManifoldArray& pManifolds) override;

    // Registered for capsule-box and box-capsule; pGeneral is the configuration's own function for
    // the pair, used where the top face does not decide the contact.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool pSwapped) { m_swapped = pSwapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& pInfo,
                                                       const btCollisionObjectWrapper* pBody0,
                                                       const btCollisionObjectWrapper* pBody1) override;
        btCollisionAlgorithmCreateFunc* General = nullptr;
    };

private:
    // True when the top face decided the contact (and it was written to the manifold).
    bool TopFaceContact(const btCollisionObjectWrapper* pCapsule, const btCollisionObjectWrapper* pBox,
                        btManifoldResult* pResult);
    // True when the two are plainly farther apart than a contact reaches: the general test would
    // find nothing.
    bool Apart(const btCollisionObjectWrapper* pCapsule, const btCollisionObjectWrapper* pBox,
               const btManifoldResult* pResult) const;
    btCollisionAlgorithm* General(const btCollisionObjectWrapper* pBody0, const btCollisionObjectWrapper* pBody1);

    btPersistentManifold* mManifold;
    bool mOwnManifold;  // not when a compound shape shares its manifold with its parts
    btCollisionAlgorithm* mGeneral = nullptr;
    btCollisionAlgorithmCreateFunc* mGeneralFunc;
    bool mSwapped;  // the box is body 0
};

}  // namespace eng
