#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <new>

#include <btBulletCollisionCommon.h>

namespace eng {

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& pInfo,
                                         const btCollisionObjectWrapper* pBody0, const btCollisionObjectWrapper* pBody1,
                                         bool pSwapped, btCollisionAlgorithmCreateFunc* pGeneral)
    : btActivatingCollisionAlgorithm(pInfo, pBody0, pBody1),
      mManifold(pInfo.m_manifold),
      mOwnManifold(pInfo.m_manifold == nullptr),
      mGeneralFunc(pGeneral),
      mSwapped(pSwapped) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (mGeneral) {
        mGeneral->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(mGeneral);
    }
    if (mOwnManifold && mManifold) m_dispatcher->releaseManifold(mManifold);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::General(const btCollisionObjectWrapper* pBody0,
                                                   const btCollisionObjectWrapper* pBody1) {
    if (!mGeneral) {
        // Shares this pair's manifold, so it neither frees nor refreshes it.
        btCollisionAlgorithmConstructionInfo info(m_dispatcher, -1);
        info.m_manifold = mManifold;
        mGeneral = mGeneralFunc->CreateCollisionAlgorithm(info, pBody0, pBody1);
    }
    return mGeneral;
}

bool CapsuleBoxAlgorithm::TopFaceContact(const btCollisionObjectWrapper* pCapsule, const btCollisionObjectWrapper* pBox,
                                         btManifoldResult* pResult) {
    const auto* capsule = static_cast<const btCapsuleShape*>(pCapsule->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(pBox->getCollisionShape());
    const btTransform& boxPose = pBox->getWorldTransform();
    const btTransform& capsulePose = pCapsule->getWorldTransform();
    const btVector3 up = boxPose.getBasis().getColumn(1);

    // The capsule's lowest point towards the box's top face, in the box's frame.
    const btVector3 down = -up * capsulePose.getBasis();
    const btVector3 lowest = capsulePose(capsule->localGetSupportingVertex(down));
    const btVector3 p = boxPose.invXform(lowest);

    // Over the flat part of the face (the box's margin rounds its edges).
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar margin = box->getMargin();
    const btScalar roomX = half.x() - margin - btFabs(p.x());
    const btScalar roomZ = half.z() - margin - btFabs(p.z());
    if (roomX < 0 || roomZ < 0) return false;
    // Every point of the capsule lies at or above its lowest one, so out of the box the face's plane
    // gives the distance. Inside, the face is the shortest way out only while each other way out is
    // clearly longer; a capsule pushed deep in or near a side is left to the general test.
    const btScalar distance = p.y() - half.y();
    if (distance < 0 && -2 * distance > std::min({roomX, roomZ, half.y() + p.y()})) return false;

    if (mManifold->getBody1() == pBox->getCollisionObject())
        pResult->addContactPoint(up, boxPose(btVector3(p.x(), half.y(), p.z())), distance);
    else
        pResult->addContactPoint(-up, lowest, distance);
    return true;
}

bool CapsuleBoxAlgorithm::Apart(const btCollisionObjectWrapper* pCapsule, const btCollisionObjectWrapper* pBox,
                                const btManifoldResult* pResult) const {
    const auto* capsule = static_cast<const btCapsuleShape*>(pCapsule->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(pBox->getCollisionShape());
    const btTransform& boxPose = pBox->getWorldTransform();
    const btTransform& capsulePose = pCapsule->getWorldTransform();
    // The capsule is its core segment grown by its radius, the box its inner box grown by its
    // margin. The segment lies inside its own bounding box, so the distance between that box and
    // the inner box (both in the box's frame) never exceeds the true one; for an upright capsule on
    // an upright box it is the true one.
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 a = boxPose.invXform(capsulePose(axis));
    const btVector3 b = boxPose.invXform(capsulePose(-axis));
    const btVector3 inner = box->getHalfExtentsWithoutMargin();
    btScalar gap2 = 0;
    for (int k = 0; k < 3; ++k) {
        const btScalar gap = std::max({btMin(a[k], b[k]) - inner[k], -inner[k] - btMax(a[k], b[k]), btScalar(0)});
        gap2 += gap * gap;
    }
    // The general test adds no point beyond the breaking threshold; the allowance covers its
    // rounding, so both answer alike.
    const btScalar reach = capsule->getRadius() + box->getMargin() + mManifold->getContactBreakingThreshold() +
                           pResult->m_closestPointDistanceThreshold + btScalar(1e-3);
    return gap2 > reach * reach;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* pBody0, const btCollisionObjectWrapper* pBody1,
                                           const btDispatcherInfo& pInfo, btManifoldResult* pResult) {
    if (!mManifold) mManifold = m_dispatcher->getNewManifold(pBody0->getCollisionObject(), pBody1->getCollisionObject());
    pResult->setPersistentManifold(mManifold);
    const btCollisionObjectWrapper* capsule = mSwapped ? pBody1 : pBody0;
    const btCollisionObjectWrapper* box = mSwapped ? pBody0 : pBody1;
    if (!TopFaceContact(capsule, box, pResult) && !Apart(capsule, box, pResult))
        General(pBody0, pBody1)->processCollision(pBody0, pBody1, pInfo, pResult);
    if (mOwnManifold) pResult->refreshContactPoints();
}

// Continuous dispatch is never used by the discrete world (its swept tests run on their own).
btScalar CapsuleBoxAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                                    btManifoldResult*) {
    return btScalar(1.0);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& pManifolds) {
    if (mManifold && mOwnManifold) pManifolds.push_back(mManifold);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& pInfo,
                                                                                 const btCollisionObjectWrapper* pBody0,
                                                                                 const btCollisionObjectWrapper* pBody1) {
    void* memory = pInfo.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(pInfo, pBody0, pBody1, m_swapped, General);
}

}  // namespace eng
