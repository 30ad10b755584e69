#include "engine/physics/CrowdWorld.h"

#include "engine/core/Prefetch.h"
#include "engine/physics/BulletLayout.h"

namespace eng {
namespace {

constexpr int AHEAD = 4;
// Inlined by force: a call that only prefetches counts as doing nothing to the compiler, which
// drops it.
[[gnu::always_inline]] inline void FetchBody(const btAlignedObjectArray<btRigidBody*>& pBodies, int pIndex) {
    // Its poses, velocities and sleeping state are spread over all of it.
    if (pIndex + AHEAD < pBodies.size()) bullet_layout::Fetch(pBodies[pIndex + AHEAD], bullet_layout::WHOLE_BODY);
}

// A capsule's box about its middle when turned by pBasis, without the virtual call: the very sums
// of the capsule's own getAabb.
inline btVector3 CapsuleExtent(const btCapsuleShape& pShape, const btMatrix3x3& pBasis) {
    const btScalar radius = pShape.getRadius();
    const btScalar along = radius + pShape.getHalfHeight();
    // Chosen, not written in by index: a vector read straight after a store into one of its
    // lanes waits for the store.
    const int up = pShape.getUpAxis();
    const btVector3 halfExtents(up == 0 ? along : radius, up == 1 ? along : radius, up == 2 ? along : radius);
    const btMatrix3x3 abs = pBasis.absolute();
    return halfExtents.dot3(abs[0], abs[1], abs[2]);
}

}  // namespace

// Bullet's pass, with the objects and then their shapes and grid entries asked for ahead.
void CrowdWorld::updateAabbs() {
    const int count = m_collisionObjects.size();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * AHEAD < count) bullet_layout::Fetch(m_collisionObjects[i + 2 * AHEAD], bullet_layout::BOUNDS_FIELDS);
        if (i + AHEAD < count) {
            const btCollisionObject* ahead = m_collisionObjects[i + AHEAD];
            PrefetchLines(ahead->getCollisionShape(), 2);
            PrefetchLines(ahead->getBroadphaseHandle(), 2);
        }
        btCollisionObject* object = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || object->isActive()) UpdateBodyAabb(*object);
    }
}

// A moving body's box spans its pose now and its predicted one. For a box, sphere or capsule each
// is its middle give or take the same extent, and when neither pose turns it from the other the
// extent is found once, exactly as Bullet finds it for each pose.
void CrowdWorld::UpdateBodyAabb(btCollisionObject& pObject) {
    const btCollisionShape* shape = pObject.getCollisionShape();
    const int type = shape->getShapeType();
    const bool symmetric =
        type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    const bool body = pObject.getInternalType() == btCollisionObject::CO_RIGID_BODY;
    const bool swept = getDispatchInfo().m_useContinuous && body && !pObject.isStaticOrKinematicObject();
    const btTransform& now = pObject.getWorldTransform();
    const btTransform& next = pObject.getInterpolationWorldTransform();
    const btMatrix3x3& a = now.getBasis();
    const btMatrix3x3& b = next.getBasis();
    if (!symmetric || !swept || !(a[0] == b[0] && a[1] == b[1] && a[2] == b[2])) {
        updateSingleAabb(&pObject);
        return;
    }
    btVector3 low, extent;
    if (type == CAPSULE_SHAPE_PROXYTYPE)
        extent = CapsuleExtent(static_cast<const btCapsuleShape&>(*shape), a);
    else
        shape->getAabb(btTransform(a), low, extent);  // about the origin: its upper corner is the extent
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 minAabb = now.getOrigin() - extent;
    btVector3 maxAabb = now.getOrigin() + extent;
    minAabb -= threshold;
    maxAabb += threshold;
    btVector3 minNext = next.getOrigin() - extent;
    btVector3 maxNext = next.getOrigin() + extent;
    minNext -= threshold;
    maxNext += threshold;
    minAabb.setMin(minNext);
    maxAabb.setMax(maxNext);
    // Bullet's own pass says what is wrong with a body grown huge.
    if (!((maxAabb - minAabb).length2() < btScalar(1e12))) {
        updateSingleAabb(&pObject);
        return;
    }
    getBroadphase()->setAabb(pObject.getBroadphaseHandle(), minAabb, maxAabb, m_dispatcher1);
}

void CrowdWorld::addCollisionObject(btCollisionObject* pObject, int pGroup, int pMask) {
    btDiscreteDynamicsWorld::addCollisionObject(pObject, pGroup, pMask);
    mGround.Added(*pObject);
}

void CrowdWorld::removeCollisionObject(btCollisionObject* pObject) {
    mGround.Removed(*pObject);
    btDiscreteDynamicsWorld::removeCollisionObject(pObject);
}

// Bullet's own removal of a body does not pass through removeCollisionObject.
void CrowdWorld::removeRigidBody(btRigidBody* pBody) {
    mGround.Removed(*pBody);
    btDiscreteDynamicsWorld::removeRigidBody(pBody);
}

void CrowdWorld::predictUnconstraintMotion(btScalar pTimeStep) {
    mSwept = false;
    const bool continuous = getDispatchInfo().m_useContinuous;
    const bool grounded = mGround.Any();
    mGround.BeginStep();
    const auto* dispatcher = dynamic_cast<const btCollisionDispatcher*>(m_dispatcher1);
    const bool relativeReach = dispatcher && (dispatcher->getDispatcherFlags() &
                                              btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        FetchBody(m_nonStaticRigidBodies, i);
        if (grounded && i + AHEAD < m_nonStaticRigidBodies.size()) {
            // The ground reads the body's shape and layers as well.
            const btRigidBody* ahead = m_nonStaticRigidBodies[i + AHEAD];
            PrefetchLines(ahead->getCollisionShape(), 1);
            PrefetchLines(ahead->getBroadphaseHandle(), 1);
        }
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // As the swept pass would set it; nothing reads it before that pass.
        body->setHitFraction(1.f);
        if (body->isStaticOrKinematicObject()) continue;
        // Velocities are integrated by the solver; here only damping and the predicted pose.
        Damp(*body, pTimeStep);
        if (grounded && FlatGround::CannotTurn(*body)) mGround.Hold(*body, getSolverInfo(), pTimeStep, relativeReach);
        Predict(*body, pTimeStep, body->getInterpolationWorldTransform());
        // A sleeping body may be woken before the move, so it counts as well.
        if (continuous && body->getCcdSquareMotionThreshold() != btScalar(0)) mSwept = true;
    }
}

bool CrowdWorld::MovesStraight(const btRigidBody& pBody) const {
    if (!mStraightMoves) return false;
    const btVector3& turn = pBody.getAngularFactor();
    const btVector3& spin = pBody.getAngularVelocity();
    return turn.x() == 0 && turn.y() == 0 && turn.z() == 0 && spin.x() == 0 && spin.y() == 0 && spin.z() == 0;
}

void CrowdWorld::Predict(btRigidBody& pBody, btScalar pTimeStep, btTransform& pOut) const {
    if (!MovesStraight(pBody)) {
        pBody.predictIntegratedTransform(pTimeStep, pOut);
        return;
    }
    pOut.setBasis(pBody.getWorldTransform().getBasis());
    pOut.setOrigin(pBody.getWorldTransform().getOrigin() + pBody.getLinearVelocity() * pTimeStep);
}

void CrowdWorld::createPredictiveContacts(btScalar pTimeStep) {
    if (mSwept) {
        btDiscreteDynamicsWorld::createPredictiveContacts(pTimeStep);
        return;
    }
    releasePredictiveContacts();
}

void CrowdWorld::integrateTransforms(btScalar pTimeStep) {
    mSleepUpdated = false;
    // Actions run between the move and the sleeping update and may change what it reads.
    if (mSwept || m_applySpeculativeContactRestitution || m_actions.size() != 0) {
        btDiscreteDynamicsWorld::integrateTransforms(pTimeStep);
        return;
    }
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        FetchBody(m_nonStaticRigidBodies, i);
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            if (MovesStraight(*body)) {
                // Bullet's move with nothing turned: the inertia follows the turn, so it stays too.
                // Both poses are written from the one sum: the pose just written, read back whole,
                // would wait for its parts to be stored.
                btTransform& pose = body->getWorldTransform();
                const btVector3 origin = pose.getOrigin() + body->getLinearVelocity() * pTimeStep;
                pose.setOrigin(origin);
                btTransform& interpolated = body->getInterpolationWorldTransform();
                interpolated.setBasis(pose.getBasis());
                interpolated.setOrigin(origin);
                body->setInterpolationLinearVelocity(body->getLinearVelocity());
                body->setInterpolationAngularVelocity(body->getAngularVelocity());
            } else {
                body->predictIntegratedTransform(pTimeStep, predicted);
                body->proceedToTransform(predicted);
            }
        }
        UpdateSleep(*body, pTimeStep);
    }
    mSleepUpdated = true;
}

void CrowdWorld::updateActivationState(btScalar pTimeStep) {
    if (mSleepUpdated) {
        mSleepUpdated = false;
        return;
    }
    btDiscreteDynamicsWorld::updateActivationState(pTimeStep);
}

// Without drag the damping multiplies by one, and a spin of zero stays zero whatever its drag:
// a soldier's damping changes nothing, and its two powers are the costliest part of the pass.
// (The world's bodies are built without Bullet's extra damping.)
void CrowdWorld::Damp(btRigidBody& pBody, btScalar pTimeStep) {
    const btVector3& spin = pBody.getAngularVelocity();
    const bool still = spin.x() == 0 && spin.y() == 0 && spin.z() == 0;
    if (pBody.getLinearDamping() == 0 && (still || pBody.getAngularDamping() == 0)) return;
    pBody.applyDamping(pTimeStep);
}

// Bullet's own rule for one body: it reads only the body's velocities and sleeping state.
void CrowdWorld::UpdateSleep(btRigidBody& pBody, btScalar pTimeStep) {
    pBody.updateDeactivation(pTimeStep);
    if (!pBody.wantsSleeping()) {
        if (pBody.getActivationState() != DISABLE_DEACTIVATION) pBody.setActivationState(ACTIVE_TAG);
        return;
    }
    if (pBody.isStaticOrKinematicObject()) {
        pBody.setActivationState(ISLAND_SLEEPING);
        return;
    }
    if (pBody.getActivationState() == ACTIVE_TAG) pBody.setActivationState(WANTS_DEACTIVATION);
    if (pBody.getActivationState() == ISLAND_SLEEPING) {
        pBody.setAngularVelocity(btVector3(0, 0, 0));
        pBody.setLinearVelocity(btVector3(0, 0, 0));
    }
}

// Joints, and a world solved as one piece, take Bullet's own pass.
void CrowdWorld::solveConstraints(btContactSolverInfo& pInfo) {
    if (getNumConstraints() > 0 || !m_islandManager->getSplitIslands())
        btDiscreteDynamicsWorld::solveConstraints(pInfo);
    else
        mIslandGroups.Solve(*this, *m_islandManager, *m_constraintSolver, pInfo, getDebugDrawer());
    if (mGround.Any()) mGround.KeepUp();
}

}  // namespace eng
