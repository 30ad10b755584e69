#include "engine/physics/FlatGround.h"

#include <algorithm>

#include "engine/physics/ContactMixing.h"

namespace eng {
namespace {

// A ground's top face reaches at least this far from its middle each way (past its rounded edge):
// a box that large is met on its top by whatever walks about on it. Walls, bases and blocks are
// far smaller.
constexpr btScalar MIN_GROUND_HALF_SIDE = 20;

bool Solid(const btCollisionObject& pObject) {
    return (pObject.getCollisionFlags() &
            (btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)) == 0;
}

bool LayersMeet(const btCollisionObject& pA, const btCollisionObject& pB) {
    const btBroadphaseProxy* a = pA.getBroadphaseHandle();
    const btBroadphaseProxy* b = pB.getBroadphaseHandle();
    return a && b && (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
}

// Bullet's bounce: none below the threshold speed.
btScalar Bounce(btScalar pRelVel, btScalar pRestitution, btScalar pThreshold) {
    if (btFabs(pRelVel) < pThreshold) return 0;
    return std::max(pRestitution * -pRelVel, btScalar(0));
}

// The shape's lowest point in its own frame, towards pDown (unit length): Bullet's support vertex.
// An upright capsule, the common case, needs no virtual calls: its lower half-sphere's centre
// and the margin straight down, the very sums Bullet's own support function makes.
btVector3 Lowest(const btConvexShape& pShape, const btVector3& pDown) {
    if (pShape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && pDown.x() == 0 && pDown.y() == -1 && pDown.z() == 0) {
        const auto& capsule = static_cast<const btCapsuleShape&>(pShape);
        const btScalar margin = capsule.btConvexInternalShape::getMargin();
        if (capsule.getUpAxis() == 1) return btVector3(0, -capsule.getHalfHeight() + margin * btScalar(-1), 0);
    }
    return pShape.localGetSupportingVertex(pDown);
}

}  // namespace

bool FlatGround::IsGround(const btCollisionObject& pObject) {
    if (!pObject.isStaticObject() || pObject.isKinematicObject() || !Solid(pObject)) return false;
    if (pObject.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    // Turned about the vertical at most: its top face is level.
    const btMatrix3x3& basis = pObject.getWorldTransform().getBasis();
    if (basis[0][1] != 0 || basis[1][1] != 1 || basis[2][1] != 0) return false;
    const auto* box = static_cast<const btBoxShape*>(pObject.getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar margin = box->getMargin();
    return half.x() - margin >= MIN_GROUND_HALF_SIDE && half.z() - margin >= MIN_GROUND_HALF_SIDE;
}

bool FlatGround::CannotTurn(const btCollisionObject& pObject) {
    const btRigidBody* body = btRigidBody::upcast(&pObject);
    if (!body || body->isStaticOrKinematicObject() || body->getInvMass() == 0 || !Solid(*body)) return false;
    const btCollisionShape* shape = body->getCollisionShape();
    if (!shape->isConvex()) return false;
    const btVector3& turn = body->getAngularFactor();
    const btVector3& move = body->getLinearFactor();
    return turn.x() == 0 && turn.y() == 0 && turn.z() == 0 && move.x() == 1 && move.y() == 1 && move.z() == 1;
}

bool FlatGround::Takes(const btCollisionObject& pA, const btCollisionObject& pB) const {
    if (!mEnabled) return false;
    // The ground is the rarer side, and a moving body is told from it at once.
    return (IsGround(pB) && CannotTurn(pA)) || (IsGround(pA) && CannotTurn(pB));
}

void FlatGround::Added(const btCollisionObject& pObject) {
    if (IsGround(pObject)) mGrounds.push_back(&pObject);
}

void FlatGround::Removed(const btCollisionObject& pObject) {
    std::erase(mGrounds, &pObject);
    // Arrows and the like come and go all the time; only a ground or a body it holds is listed.
    if (!IsGround(pObject) && !CannotTurn(pObject)) return;
    for (size_t i = mTouching.size(); i-- > 0;) {
        if (mTouching[i].first != &pObject && mTouching[i].second != &pObject) continue;
        mTouching.erase(mTouching.begin() + static_cast<std::ptrdiff_t>(i));
        mLeast.erase(mLeast.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FlatGround::BeginStep() {
    mTouching.clear();
    mLeast.clear();
    mFaces.clear();
    for (const btCollisionObject* ground : mGrounds) {
        if (!IsGround(*ground)) continue;
        const auto* box = static_cast<const btBoxShape*>(ground->getCollisionShape());
        mFaces.push_back(Face{ground, ground->getWorldTransform().getBasis().getColumn(1),
                              box->getHalfExtentsWithMargin(), box->getMargin(), -1});
    }
}

void FlatGround::Hold(btRigidBody& pBody, const btContactSolverInfo& pInfo, btScalar pTimeStep, bool pRelativeReach) {
    btScalar reach = -1;  // Bullet's contact breaking threshold, found when first needed
    for (Face& face : mFaces) {
        if (!LayersMeet(pBody, *face.Ground)) continue;
        HoldOn(pBody, face, pInfo, pTimeStep, pRelativeReach, reach);
    }
}

// Bullet's contact row and friction row for the body's lowest point on the top face, each solved
// alone: the contact never pulls, the friction is bounded by the contact's push.
void FlatGround::HoldOn(btRigidBody& pBody, Face& pFace, const btContactSolverInfo& pInfo, btScalar pTimeStep,
                        bool pRelativeReach, btScalar& pReach) {
    const btCollisionObject& ground = *pFace.Ground;
    const auto* shape = static_cast<const btConvexShape*>(pBody.getCollisionShape());
    const btTransform& groundPose = ground.getWorldTransform();
    btTransform& pose = pBody.getWorldTransform();
    const btVector3& up = pFace.Up;

    // The lowest point as the capsule and box test finds it, in the ground's frame.
    const btVector3 down = -up * pose.getBasis();
    const btVector3 p = groundPose.invXform(pose(Lowest(*shape, down)));
    const btVector3& half = pFace.Half;
    const btScalar margin = pFace.Margin;
    if (half.x() - margin - btFabs(p.x()) < 0 || half.z() - margin - btFabs(p.z()) < 0) return;
    if (p.y() < -half.y()) return;  // under the ground altogether
    const btScalar distance = p.y() - half.y();
    // Touching: a body resting on the face needs no threshold to know.
    if (distance > 0) {
        if (pReach < 0) {
            pReach = gContactBreakingThreshold;
            if (pRelativeReach) {
                if (pFace.Reach < 0)
                    pFace.Reach = ground.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold);
                pReach = std::min(pBody.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                                  pFace.Reach);
            }
        }
        if (distance > pReach) return;
    }

    // The contact row.
    const btScalar invMass = pBody.getInvMass();
    const btScalar invTimeStep = btScalar(1) / pTimeStep;
    const btVector3 v0 = pBody.getLinearVelocity();
    const btVector3 v = v0 + pBody.getTotalForce() * invMass * pTimeStep;  // as the solver starts it
    const btScalar relVel = up.dot(v);
    const btScalar cfm = pInfo.m_globalCfm * invTimeStep;
    const btScalar jac = pInfo.m_sor / (invMass + cfm);
    const btScalar restitution = pBody.getRestitution() * ground.getRestitution();
    const btScalar bounce =
        restitution != 0 ? Bounce(up.dot(v0), restitution, pInfo.m_restitutionVelocityThreshold) : btScalar(0);
    btScalar velocityError = bounce - relVel;
    btScalar positionalError = 0;
    const btScalar penetration = distance + pInfo.m_linearSlop;
    if (penetration > 0)
        velocityError -= penetration * invTimeStep;
    else
        positionalError = -penetration * pInfo.m_erp2 * invTimeStep;
    const bool split = pInfo.m_splitImpulse && penetration <= pInfo.m_splitImpulsePenetrationThreshold;
    const btScalar push = split ? velocityError * jac : (positionalError + velocityError) * jac;
    mTouching.emplace_back(&pBody, &ground);
    mLeast.push_back(relVel + push * invMass);
    const btScalar normalImpulse = std::max(push, btScalar(0));
    if (split) {
        // Deep in: the way out moves the body without leaving it any speed.
        const btScalar out = std::max(positionalError * jac, btScalar(0)) * invMass;
        pose.getOrigin() += up * (out * pTimeStep);
    }
    if (!(normalImpulse > 0)) return;
    btVector3 after = v0 + up * (normalImpulse * invMass);

    // The friction row: along the sliding the step starts with, as Bullet's single direction.
    btVector3 dir1 = v - up * relVel;
    btVector3 dir2;
    const bool both = (pInfo.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) != 0;
    const btScalar slide2 = dir1.length2();
    if (!(pInfo.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) && slide2 > SIMD_EPSILON) {
        dir1 *= btScalar(1) / btSqrt(slide2);
        if (both) dir2 = dir1.cross(up).normalized();
    } else {
        btPlaneSpace1(up, dir1, dir2);
    }
    const btScalar friction = contact_mixing::Friction(pBody, ground) * normalImpulse;
    const btScalar frictionJac = pInfo.m_sor / invMass;
    const btVector3 gained = v - v0;  // what the solver adds on top
    auto slow = [&](const btVector3& pDir) {
        const btScalar impulse = std::clamp(-pDir.dot(after + gained) * frictionJac, -friction, friction);
        after += pDir * (impulse * invMass);
    };
    slow(dir1);
    if (both) slow(dir2);
    pBody.setLinearVelocity(after);
}

void FlatGround::KeepUp() {
    for (size_t i = 0; i < mTouching.size(); ++i) {
        auto* body = const_cast<btRigidBody*>(static_cast<const btRigidBody*>(mTouching[i].first));
        const btVector3 up = mTouching[i].second->getWorldTransform().getBasis().getColumn(1);
        const btScalar shortfall = mLeast[i] - up.dot(body->getLinearVelocity());
        if (shortfall > 0) body->setLinearVelocity(body->getLinearVelocity() + up * shortfall);
    }
}

}  // namespace eng
