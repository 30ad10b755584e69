/*
 * Works out the contact between two capsules directly from their core segments and keeps it in a
 * manifold that lasts across steps. Each processCollision call takes the surface distance from
 * Distance, which rests on ClosestPoints, adds or replaces one point when the capsules are close
 * enough, then runs Refresh over the held points. The new point goes through AddPoint, or through
 * Bullet's own addContactPoint when contact callbacks are installed. The create function hands a
 * pair that arrives with a manifold to the general algorithm, so the manifold used here is made on
 * first use and released by the destructor.
 */
#include "engine/physics/CapsulePairAlgorithm.h"

#include <new>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ContactMixing.h"

namespace eng {
namespace {

// The result's shape identifiers: set by a compound's walk, -1 otherwise.
struct ResultIds : btManifoldResult {
    // A derived class may name its base's protected members, and a pointer to such a member has
    // the base's type, so AddPoint can read these fields from a plain btManifoldResult without a
    // cast.
    static constexpr int btManifoldResult::*PART0 = &ResultIds::m_partId0;
    static constexpr int btManifoldResult::*PART1 = &ResultIds::m_partId1;
    static constexpr int btManifoldResult::*INDEX0 = &ResultIds::m_index0;
    static constexpr int btManifoldResult::*INDEX1 = &ResultIds::m_index1;
};

// The closest points of the two core segments, each given by its direction and half length, B's
// centre at pTranslation from A's. Every operation is the general test's, in its order, so the
// rounding is the same.
void ClosestPoints(btVector3& pBetween, btVector3& pOffsetA, btVector3& pOffsetB, const btVector3& pTranslation,
                   const btVector3& pDirA, btScalar pHalfA, const btVector3& pDirB, btScalar pHalfB) {
    const btScalar dirsDot = btDot(pDirA, pDirB);
    const btScalar dirATrans = btDot(pDirA, pTranslation);
    const btScalar dirBTrans = btDot(pDirB, pTranslation);
    // For unit directions this is the squared sine of the angle between the axes: 0.75 at 60
    // degrees, 0 when they are parallel.
    const btScalar denom = 1.0f - dirsDot * dirsDot;
    const auto clampA = [&](btScalar pT) { return pT < -pHalfA ? -pHalfA : (pT > pHalfA ? pHalfA : pT); };

    // Nearest point on A to B's endless line, clamped to A's segment. Parallel axes have no single
    // answer and would divide by zero, so A's centre is the starting guess. Two upright capsules
    // with half length 0.5, B 2 higher: tA = 0 gives tB = -2, which is clamped to -0.5, and tA
    // becomes clamp(1.5) = 0.5. The segments are then 1 apart.
    btScalar tA = denom == 0.0f ? btScalar(0) : clampA((dirATrans - dirBTrans * dirsDot) / denom);
    btScalar tB = tA * dirsDot - dirBTrans;
    if (tB < -pHalfB) {
        tB = -pHalfB;
        // Moving tB to its end makes the earlier tA stale, so A's nearest point to that fixed end
        // is solved again and clamped.
        tA = clampA(tB * dirsDot + dirATrans);
    } else if (tB > pHalfB) {
        tB = pHalfB;
        tA = clampA(tB * dirsDot + dirATrans);
    }
    pOffsetA = pDirA * tA;
    pOffsetB = pDirB * tB;
    // Runs from A's closest point to B's, which is why Distance negates it to get the normal.
    pBetween = pTranslation - pOffsetA + pOffsetB;
}

// The distance between the capsules' surfaces (negative when they overlap); within pThreshold, also
// the normal on B (pointing from B to A) and the point on B's surface.
btScalar Distance(btVector3& pNormalOnB, btVector3& pPointOnB, const btCapsuleShape& pA, const btTransform& pPoseA,
                  const btCapsuleShape& pB, const btTransform& pPoseB, btScalar pThreshold) {
    const btVector3 dirA = pPoseA.getBasis().getColumn(pA.getUpAxis());
    const btVector3 dirB = pPoseB.getBasis().getColumn(pB.getUpAxis());
    const btVector3 translation = pPoseB.getOrigin() - pPoseA.getOrigin();
    btVector3 between, offsetA, offsetB;
    ClosestPoints(between, offsetA, offsetB, translation, dirA, pA.getHalfHeight(), dirB, pB.getHalfHeight());

    const btScalar distance = between.length() - pA.getRadius() - pB.getRadius();
    // Leaves before the normal and the point are written, so a caller may read them only when the
    // distance is within the threshold.
    if (distance > pThreshold) return distance;
    const btScalar length2 = between.length2();
    // Guards the reciprocal square root below against a length of zero, which would give no usable
    // normal.
    if (length2 <= SIMD_EPSILON * SIMD_EPSILON) {
        // The segments meet: any direction across A's axis will do.
        btVector3 across;
        btPlaneSpace1(dirA, pNormalOnB, across);
    } else {
        pNormalOnB = between * -btRecipSqrt(length2);
    }
    pPointOnB = pPoseB.getOrigin() + offsetB + pNormalOnB * pB.getRadius();
    return distance;
}

// The result's own rules for mixing the two bodies' materials, unless a program replaced them:
// here they are computed in place rather than called across the library.
bool DefaultMixing() {
    // Compares the installed function pointers with Bullet's defaults. Damping and stiffness are
    // not checked here because AddPoint calls those through their callbacks in either case.
    return gCalculateCombinedFrictionCallback == &btManifoldResult::calculateCombinedFriction &&
           gCalculateCombinedRestitutionCallback == &btManifoldResult::calculateCombinedRestitution &&
           gCalculateCombinedRollingFrictionCallback == &btManifoldResult::calculateCombinedRollingFriction &&
           gCalculateCombinedSpinningFrictionCallback == &btManifoldResult::calculateCombinedSpinningFriction;
}

bool ContactCallbacksInstalled() { return gContactAddedCallback != nullptr || gContactStartedCallback != nullptr; }

// The manifold's own search for the held point nearest a new one (by A's local point, within the
// breaking threshold), here where it inlines.
int NearestPoint(const btPersistentManifold& pManifold, const btManifoldPoint& pPoint, btScalar pThreshold) {
    // Squared lengths are compared, which saves a root per point. The test is strict, so a point
    // exactly at the threshold does not match, and -1 means the contact is new.
    btScalar shortest = pThreshold * pThreshold;
    int nearest = -1;
    for (int i = 0; i < pManifold.getNumContacts(); i++) {
        const btVector3 diff = pManifold.getContactPoint(i).m_localPointA - pPoint.m_localPointA;
        const btScalar distance2 = diff.dot(diff);
        if (distance2 < shortest) {
            shortest = distance2;
            nearest = i;
        }
    }
    return nearest;
}

// The manifold's own refresh, operation for operation: every held point moves with its bodies and
// gets one step older; then, from the last down, a point drops out when it has drifted apart along
// the normal or across it by more than the threshold.
void Refresh(btPersistentManifold& pManifold, const btTransform& pPoseA, const btTransform& pPoseB,
             btScalar pThreshold) {
    // The poses must be those of the manifold's body 0 and body 1, in that order, because the
    // local points were stored in those frames.
    for (int i = pManifold.getNumContacts() - 1; i >= 0; i--) {
        btManifoldPoint& point = pManifold.getContactPoint(i);
        point.m_positionWorldOnA = pPoseA(point.m_localPointA);
        point.m_positionWorldOnB = pPoseB(point.m_localPointB);
        point.m_distance1 = (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
        point.m_lifeTime++;
    }
    // Removal fills the gap with the last point. Going downwards, that point has already been
    // checked, so none is skipped.
    for (int i = pManifold.getNumContacts() - 1; i >= 0; i--) {
        btManifoldPoint& point = pManifold.getContactPoint(i);
        // Written as a negated comparison so that a distance that is not a number also drops the
        // point.
        if (!(point.m_distance1 <= pThreshold)) {
            pManifold.removeContactPoint(i);
            continue;
        }
        // Takes the separation along the normal out of A's point, so what remains between it and
        // B's point is pure sideways slip. With a threshold of 0.02, a slip of 0.03 drops the
        // point.
        const btVector3 projected = point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
        const btVector3 across = point.m_positionWorldOnB - projected;
        if (across.dot(across) > pThreshold * pThreshold)
            pManifold.removeContactPoint(i);
        else if (gContactProcessedCallback)
            (*gContactProcessedCallback)(point, (void*)pManifold.getBody0(), (void*)pManifold.getBody1());
    }
}

}  // namespace

CapsulePairAlgorithm::~CapsulePairAlgorithm() {
    // Still null when the pair was never processed.
    if (mManifold) m_dispatcher->releaseManifold(mManifold);
}

void CapsulePairAlgorithm::AddPoint(const btManifoldResult& pResult, const btCollisionObjectWrapper* pBody0,
                                    const btCollisionObjectWrapper* pBody1, const btVector3& pNormalOnB,
                                    const btVector3& pPointOnB, btScalar pDepth) {
    btPersistentManifold& m = *mManifold;
    const btScalar breaking = m.getContactBreakingThreshold();
    // The caller's threshold may be wider by the result's closest point distance, but points
    // beyond the breaking threshold are not stored.
    if (pDepth > breaking) return;
    const btCollisionObject* object0 = pBody0->getCollisionObject();
    const btCollisionObject* object1 = pBody1->getCollisionObject();
    // The manifold may hold the two bodies in the other order; local points and shape identifiers
    // follow its order, as Refresh does.
    const bool swapped = m.getBody0() != object0;
    // A's surface point, reached from B's along the normal. With the normal along +X, B's point at
    // x = 0.5 and a depth of -0.1, it lies at x = 0.4, inside B.
    const btVector3 pointA = pPointOnB + pNormalOnB * pDepth;
    const btCollisionObject* first = swapped ? object1 : object0;
    const btCollisionObject* second = swapped ? object0 : object1;
    btManifoldPoint point(first->getWorldTransform().invXform(pointA), second->getWorldTransform().invXform(pPointOnB),
                          pNormalOnB, pDepth);
    point.m_positionWorldOnA = pointA;
    point.m_positionWorldOnB = pPointOnB;
    const int nearest = NearestPoint(m, point, breaking);

    if (DefaultMixing()) {
        using contact_mixing::Clamped;
        point.m_combinedFriction = contact_mixing::Friction(*object0, *object1);
        point.m_combinedRestitution = object0->getRestitution() * object1->getRestitution();
        point.m_combinedRollingFriction = Clamped(object0->getRollingFriction() * object1->getFriction() +
                                                  object1->getRollingFriction() * object0->getFriction());
        point.m_combinedSpinningFriction = Clamped(object0->getSpinningFriction() * object1->getFriction() +
                                                   object1->getSpinningFriction() * object0->getFriction());
    } else {
        point.m_combinedFriction = gCalculateCombinedFrictionCallback(object0, object1);
        point.m_combinedRestitution = gCalculateCombinedRestitutionCallback(object0, object1);
        point.m_combinedRollingFriction = gCalculateCombinedRollingFrictionCallback(object0, object1);
        point.m_combinedSpinningFriction = gCalculateCombinedSpinningFrictionCallback(object0, object1);
    }
    // One object with the flag is enough to mark the contact.
    const int flags = object0->getCollisionFlags() | object1->getCollisionFlags();
    if (flags & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING) {
        point.m_combinedContactDamping1 = gCalculateCombinedContactDampingCallback(object0, object1);
        point.m_combinedContactStiffness1 = gCalculateCombinedContactStiffnessCallback(object0, object1);
        point.m_contactPointFlags |= BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING;
    }
    if (flags & btCollisionObject::CF_HAS_FRICTION_ANCHOR) point.m_contactPointFlags |= BT_CONTACT_FLAG_FRICTION_ANCHOR;
    btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
    point.m_partId0 = pResult.*(swapped ? ResultIds::PART1 : ResultIds::PART0);
    point.m_partId1 = pResult.*(swapped ? ResultIds::PART0 : ResultIds::PART1);
    point.m_index0 = pResult.*(swapped ? ResultIds::INDEX1 : ResultIds::INDEX0);
    point.m_index1 = pResult.*(swapped ? ResultIds::INDEX0 : ResultIds::INDEX1);
    // Replacing the matching point lets its accumulated impulses carry over as the solver's
    // starting guess; adding it instead would leave two points for one contact.
    if (nearest >= 0)
        m.replaceContactPoint(point, nearest);
    else
        m.addManifoldPoint(point);
}

void CapsulePairAlgorithm::processCollision(const btCollisionObjectWrapper* pBody0,
                                            const btCollisionObjectWrapper* pBody1, const btDispatcherInfo&,
                                            btManifoldResult* pResult) {
    if (!mManifold) mManifold = m_dispatcher->getNewManifold(pBody0->getCollisionObject(), pBody1->getCollisionObject());
    pResult->setPersistentManifold(mManifold);
    const auto& a = *static_cast<const btCapsuleShape*>(pBody0->getCollisionShape());
    const auto& b = *static_cast<const btCapsuleShape*>(pBody1->getCollisionShape());
    const btScalar threshold = mManifold->getContactBreakingThreshold() + pResult->m_closestPointDistanceThreshold;
    btVector3 normalOnB, pointOnB;
    const btScalar distance =
        Distance(normalOnB, pointOnB, a, pBody0->getWorldTransform(), b, pBody1->getWorldTransform(), threshold);
    if (distance < threshold) {
        // AddPoint calls neither of these callbacks, so Bullet's own route is taken when a program
        // listens for them.
        if (ContactCallbacksInstalled())
            pResult->addContactPoint(normalOnB, pointOnB, distance);
        else
            AddPoint(*pResult, pBody0, pBody1, normalOnB, pointOnB, distance);
    }
    // Held points are refreshed even when this step added none; that is how old contacts disappear
    // as the capsules part.
    if (mManifold->getNumContacts() == 0) return;
    const bool swapped = mManifold->getBody0() != pBody0->getCollisionObject();
    const btTransform& pose0 = pBody0->getCollisionObject()->getWorldTransform();
    const btTransform& pose1 = pBody1->getCollisionObject()->getWorldTransform();
    Refresh(*mManifold, swapped ? pose1 : pose0, swapped ? pose0 : pose1, mManifold->getContactBreakingThreshold());
}

// Continuous dispatch is never used by the discrete world (its swept tests run on their own).
btScalar CapsulePairAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                                     btManifoldResult*) {
    return btScalar(1.0);
}

void CapsulePairAlgorithm::getAllContactManifolds(btManifoldArray& pManifolds) {
    // A pair not yet processed has no manifold to report.
    if (mManifold) pManifolds.push_back(mManifold);
}

btCollisionAlgorithm* CapsulePairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& pInfo, const btCollisionObjectWrapper* pBody0,
    const btCollisionObjectWrapper* pBody1) {
    // A given manifold belongs to someone else, such as a compound sharing it among its parts.
    // Sending it to General keeps the rule that this class releases only manifolds it made.
    // General must be set before the first such pair, as BulletWorld::Create does.
    if (pInfo.m_manifold) return General->CreateCollisionAlgorithm(pInfo, pBody0, pBody1);
    // The memory comes from the dispatcher and must go back to it after an explicit destructor
    // call, not through delete.
    void* memory = pInfo.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsulePairAlgorithm));
    return new (memory) CapsulePairAlgorithm(pInfo, pBody0, pBody1);
}

}  // namespace eng
