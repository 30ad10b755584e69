#include "engine/physics/FrozenRotationSolver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/BulletLayout.h"
#include "engine/physics/ManifoldPrefetch.h"

namespace eng {
namespace {

// The modes this solver follows Bullet in; any other bit sends the group to Bullet.
constexpr int FOLLOWED_MODES = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_CACHE_FRIENDLY |
                               SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
constexpr int GYROSCOPIC = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                           BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// How far ahead the set-up and write-back ask for memory: a crowd's bodies and manifolds lie all
// over the heap and each is read once.
constexpr int AHEAD = 6;
constexpr int MANIFOLDS_AHEAD = 12;

// Inlined by force: a call that only prefetches would be dropped.
[[gnu::always_inline]] inline void FetchBody(const btCollisionObject* pObject) {
    bullet_layout::Fetch(pObject, bullet_layout::SOLVER_BODY);
}

size_t Hash(const btCollisionObject* pObject) {
    return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(pObject) >> 4) * 0x9E3779B97F4A7C15ull);
}

bool IsZero(const btVector3& pV) { return pV.x() == 0.0f && pV.y() == 0.0f && pV.z() == 0.0f; }

bool IsZero(const btMatrix3x3& pM) { return IsZero(pM[0]) && IsZero(pM[1]) && IsZero(pM[2]); }

// The solver would turn it: some angular term of its rows is not zero.
bool Turns(const btRigidBody& pBody) {
    return !IsZero(pBody.getAngularFactor()) && !IsZero(pBody.getInvInertiaTensorWorld());
}

// The rows must round as Bullet's do: every product and sum below is one of Bullet's, in its
// order; the vector forms only do three of them at once.
#if defined(__SSE2__)
// Bullet's dot product, left to right, of the row's normal with the first three lanes.
[[gnu::always_inline]] inline float Dot(__m128 pNormal, __m128 pV) {
    const __m128 p = _mm_mul_ps(pNormal, pV);
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, _mm_shuffle_ps(p, p, 1)), _mm_movehl_ps(p, p)));
}
#else
[[gnu::always_inline]] inline float Dot(const float* pA, const float* pB) {
    return pA[0] * pB[0] + pA[1] * pB[1] + pA[2] * pB[2];
}
#endif

// The impulse change a row asks for before its limits.
template <typename Row, typename Body>
[[gnu::always_inline]] inline float Wanted(const Row& pRow, const Body& pA, const Body& pB) {
#if defined(__SSE2__)
    const __m128 n = _mm_loadu_ps(pRow.N);
    const float va = Dot(n, _mm_load_ps(pA.Dv));
    const float vb = Dot(n, _mm_load_ps(pB.Dv));
#else
    const float va = Dot(pRow.N, pA.Dv);
    const float vb = Dot(pRow.N, pB.Dv);
#endif
    float d = pRow.Rhs - pRow.Impulse * pRow.Cfm;
    d -= va * pRow.Jac;
    d += vb * pRow.Jac;  // the second body sees the normal reversed
    return d;
}

// One impulse on a row's two bodies: the first along the normal, the second against it. The
// fourth lane, the inverse mass, is left as it is.
template <typename Row, typename Body>
[[gnu::always_inline]] inline void Apply(const Row& pRow, Body& pA, Body& pB, float pImpulse) {
#if defined(__SSE2__)
    const __m128 three = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 n = _mm_loadu_ps(pRow.N);
    const __m128 d = _mm_set1_ps(pImpulse);
    const __m128 ia = _mm_and_ps(_mm_mul_ps(_mm_mul_ps(n, _mm_set1_ps(pA.InvMass)), d), three);
    const __m128 ib = _mm_and_ps(_mm_mul_ps(_mm_mul_ps(n, _mm_set1_ps(pB.InvMass)), d), three);
    _mm_store_ps(pA.Dv, _mm_add_ps(_mm_load_ps(pA.Dv), ia));
    _mm_store_ps(pB.Dv, _mm_sub_ps(_mm_load_ps(pB.Dv), ib));
#else
    for (int k = 0; k < 3; ++k) {
        pA.Dv[k] += (pRow.N[k] * pA.InvMass) * pImpulse;
        pB.Dv[k] -= (pRow.N[k] * pB.InvMass) * pImpulse;
    }
#endif
}

}  // namespace

btScalar FrozenRotationSolver::solveGroup(btCollisionObject** pBodies, int pNumBodies,
                                          btPersistentManifold** pManifolds, int pNumManifolds,
                                          btTypedConstraint** pConstraints, int pNumConstraints,
                                          const btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw,
                                          btDispatcher* pDispatcher) {
    // A residual threshold above zero needs Bullet's residual values; zero needs only whether a
    // pass changed anything.
    const bool followed = pNumConstraints == 0 && (pInfo.m_solverMode & ~FOLLOWED_MODES) == 0 &&
                          pInfo.m_leastSquaresResidualThreshold <= 0.0f;
    if (followed && Setup(pBodies, pNumBodies, pManifolds, pNumManifolds, pInfo)) {
        ++mFastGroups;
        Iterate(pInfo);
        WriteBack(pInfo);
        return 0.0f;
    }
    ++mGeneralGroups;
    return btSequentialImpulseConstraintSolver::solveGroup(pBodies, pNumBodies, pManifolds, pNumManifolds,
                                                           pConstraints, pNumConstraints, pInfo, pDebugDraw,
                                                           pDispatcher);
}

bool FrozenRotationSolver::Setup(btCollisionObject** pBodies, int pNumBodies, btPersistentManifold** pManifolds,
                                 int pNumManifolds, const btContactSolverInfo& pInfo) {
    mSlots.clear();
    mVelocity.clear();
    mEntries = 0;
    // A manifold holds at most MANIFOLD_CACHE_SIZE points, each one row of each kind: with room
    // for them all up front, a row is written in place, without a capacity check.
    const size_t most = MANIFOLD_CACHE_SIZE * static_cast<size_t>(pNumManifolds);
    if (mContacts.size() < most) {
        mContacts.resize(most);
        mFrictions.resize(most);
        mPushRows.resize(most);
        mPoints.resize(most);
    }
    mRows = 0;
    mPushCount = 0;
    mSlots.reserve(static_cast<size_t>(pNumBodies) + 1);
    mVelocity.reserve(static_cast<size_t>(pNumBodies) + 1);
    mSlots.emplace_back();
    mVelocity.push_back(Body{{0.0f, 0.0f, 0.0f}, 0.0f});
    // Bodies are found by address in a table of this solver's own rather than through Bullet's
    // companion id, which would cost a read of each body per manifold.
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(pNumBodies) + 16) size *= 2;
    mTable.assign(size, Entry{nullptr, 0});
    for (int i = 0; i < pNumBodies; ++i) {
        if (i + AHEAD < pNumBodies) FetchBody(pBodies[i + AHEAD]);
        if (AddBody(*pBodies[i], true, pInfo) < 0) return false;
    }
    for (int i = 0; i < pNumManifolds; ++i) {
        if (i + MANIFOLDS_AHEAD < pNumManifolds) PrefetchManifold(pManifolds[i + MANIFOLDS_AHEAD]);
        if (!AddManifold(*pManifolds[i], pInfo)) return false;
    }
    return true;
}

// As Bullet's body conversion: moving and kinematic bodies get a slot, anything else is the static
// slot. -1 when the group is not this solver's.
int FrozenRotationSolver::AddBody(btCollisionObject& pObject, bool pInGroup, const btContactSolverInfo& pInfo) {
    if (pObject.hasAnisotropicFriction()) return -1;
    btRigidBody* rb = btRigidBody::upcast(&pObject);
    if (!rb || (rb->getInvMass() == 0.0f && !rb->isKinematicObject())) {
        Insert(&pObject, 0);
        return 0;
    }
    if (Turns(*rb) || rb->getLinearFactor() != btVector3(1, 1, 1)) return -1;
    const btScalar dt = pInfo.m_timeStep;
    Slot s;
    s.Rigid = rb;
    s.InvMass = rb->getInvMass();
    s.V0 = rb->getLinearVelocity();
    s.W = rb->getAngularVelocity();
    s.ExtF = rb->getTotalForce() * rb->getInvMass() * dt;
    btVector3 torque(0, 0, 0);
    if (!IsZero(rb->getTotalTorque())) torque = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
    if (pInGroup && rb->getInvMass() != 0.0f && (rb->getFlags() & GYROSCOPIC) != 0) {
        // Bullet's gyroscopic terms follow the spin; a body at rest gets them as Bullet gives them.
        if (!IsZero(s.W)) return -1;
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torque -= rb->computeGyroscopicForceExplicit(pInfo.m_maxGyroscopicForce) * rb->getInvInertiaTensorWorld() *
                      dt;
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            torque += rb->computeGyroscopicImpulseImplicit_World(dt);
        if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            torque += rb->computeGyroscopicImpulseImplicit_Body(dt);
    }
    s.V = s.V0 + s.ExtF;
    s.Wt = s.W + torque;
    s.Spin = !IsZero(s.W) || !IsZero(torque);
    const int id = static_cast<int>(mSlots.size());
    mSlots.push_back(s);
    mVelocity.push_back(Body{{0.0f, 0.0f, 0.0f}, s.InvMass});
    Insert(&pObject, id);
    return id;
}

void FrozenRotationSolver::Insert(const btCollisionObject* pObject, int pSlot) {
    // At most half full, so that a search meets a free entry soon.
    if (2 * (mEntries + 1) > mTable.size()) {
        mSpare.swap(mTable);
        mTable.assign(2 * mSpare.size(), Entry{nullptr, 0});
        mEntries = 0;
        for (const Entry& e : mSpare)
            if (e.Object) Insert(e.Object, e.Slot);
    }
    ++mEntries;
    const size_t mask = mTable.size() - 1;
    for (size_t at = Hash(pObject) & mask;; at = (at + 1) & mask) {
        if (mTable[at].Object == nullptr) {
            mTable[at] = Entry{pObject, pSlot};
            return;
        }
    }
}

int FrozenRotationSolver::SlotOf(btCollisionObject& pObject, const btContactSolverInfo& pInfo) {
    const size_t mask = mTable.size() - 1;
    for (size_t at = Hash(&pObject) & mask;; at = (at + 1) & mask) {
        if (mTable[at].Object == &pObject) return mTable[at].Slot;
        if (mTable[at].Object == nullptr) break;
    }
    // Met first in a manifold: a static or kinematic body.
    return AddBody(pObject, false, pInfo);
}

bool FrozenRotationSolver::AddManifold(btPersistentManifold& pManifold, const btContactSolverInfo& pInfo) {
    auto* objA = const_cast<btCollisionObject*>(pManifold.getBody0());
    auto* objB = const_cast<btCollisionObject*>(pManifold.getBody1());
    const int a = SlotOf(*objA, pInfo);
    const int b = SlotOf(*objB, pInfo);
    if (a < 0 || b < 0) return false;
    // Two things that do not move: Bullet leaves the pair out.
    const float ma = mSlots[static_cast<size_t>(a)].InvMass;
    const float mb = mSlots[static_cast<size_t>(b)].InvMass;
    if (btVector3(ma, ma, ma).fuzzyZero() && btVector3(mb, mb, mb).fuzzyZero()) return true;
    for (int j = 0; j < pManifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = pManifold.getContactPoint(j);
        if (cp.getDistance() > pManifold.getContactProcessingThreshold()) continue;
        if (cp.m_combinedRollingFriction > 0.0f || cp.m_combinedSpinningFriction > 0.0f) return false;
        AddContact(cp, a, b, *objA, *objB, pInfo);
    }
    return true;
}

// Bullet's contact and friction row set-up with the angular parts left out where they are zero; the
// expressions keep Bullet's order, so they round alike.
void FrozenRotationSolver::AddContact(btManifoldPoint& pPoint, int pA, int pB, const btCollisionObject& pObjA,
                                      const btCollisionObject& pObjB, const btContactSolverInfo& pInfo) {
    const Slot& sa = mSlots[static_cast<size_t>(pA)];
    const Slot& sb = mSlots[static_cast<size_t>(pB)];
    const btVector3& n = pPoint.m_normalWorldOnB;
    btVector3 r1(0, 0, 0), r2(0, 0, 0);
    const bool needArms = sa.Spin || sb.Spin || pPoint.m_combinedRestitution != 0.0f;
    if (needArms) {
        r1 = pPoint.getPositionWorldOnA() - pObjA.getWorldTransform().getOrigin();
        r2 = pPoint.getPositionWorldOnB() - pObjB.getWorldTransform().getOrigin();
    }
    const btVector3 vel1 = sa.Spin ? sa.V + sa.Wt.cross(r1) : sa.V;
    const btVector3 vel2 = sb.Spin ? sb.V + sb.Wt.cross(r2) : sb.V;
    const btVector3 vel = vel1 - vel2;
    const btScalar relVel = n.dot(vel);

    // The contact row.
    const btScalar relaxation = pInfo.m_sor;
    const btScalar invTimeStep = btScalar(1) / pInfo.m_timeStep;
    btScalar cfm = pInfo.m_globalCfm;
    btScalar erp = pInfo.m_erp2;
    const int flags = pPoint.m_contactPointFlags;
    if ((flags & BT_CONTACT_FLAG_HAS_CONTACT_CFM) || (flags & BT_CONTACT_FLAG_HAS_CONTACT_ERP)) {
        if (flags & BT_CONTACT_FLAG_HAS_CONTACT_CFM) cfm = pPoint.m_contactCFM;
        if (flags & BT_CONTACT_FLAG_HAS_CONTACT_ERP) erp = pPoint.m_contactERP;
    } else if (flags & BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING) {
        btScalar denom = pInfo.m_timeStep * pPoint.m_combinedContactStiffness1 + pPoint.m_combinedContactDamping1;
        if (denom < SIMD_EPSILON) denom = SIMD_EPSILON;
        cfm = btScalar(1) / denom;
        erp = (pInfo.m_timeStep * pPoint.m_combinedContactStiffness1) / denom;
    }
    cfm *= invTimeStep;
    const btScalar jac = relaxation / (sa.InvMass + sb.InvMass + cfm);

    btScalar restitution = 0.0f;
    if (pPoint.m_combinedRestitution != 0.0f) {
        const btVector3 v1 = pA ? sa.V0 + sa.W.cross(r1) : btVector3(0, 0, 0);
        const btVector3 v2 = pB ? sb.V0 + sb.W.cross(r2) : btVector3(0, 0, 0);
        restitution = restitutionCurve(n.dot(v1 - v2), pPoint.m_combinedRestitution,
                                       pInfo.m_restitutionVelocityThreshold);
        if (restitution <= btScalar(0)) restitution = 0.0f;
    }

    const bool warm = (pInfo.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
    Row contact{pA, pB, {n.x(), n.y(), n.z()}, jac, 0.0f, 0.0f, 0.0f, 0.0f};
    contact.Impulse = warm ? pPoint.m_appliedImpulse * pInfo.m_warmstartingFactor : 0.0f;
    Body& ba = mVelocity[static_cast<size_t>(pA)];
    Body& bb = mVelocity[static_cast<size_t>(pB)];
    if (warm) Apply(contact, ba, bb, contact.Impulse);

    btScalar vel1Dotn = n.dot(sa.V);
    if (sa.Spin) vel1Dotn += r1.cross(n).dot(sa.Wt);
    btScalar vel2Dotn = (-n).dot(sb.V);
    if (sb.Spin) vel2Dotn += (-r2.cross(n)).dot(sb.Wt);
    const btScalar contactRelVel = vel1Dotn + vel2Dotn;
    const btScalar penetration = pPoint.getDistance() + pInfo.m_linearSlop;
    btScalar positionalError = 0.0f;
    btScalar velocityError = restitution - contactRelVel;
    if (penetration > 0)
        velocityError -= penetration * invTimeStep;
    else
        positionalError = -penetration * erp * invTimeStep;
    const btScalar penetrationImpulse = positionalError * jac;
    const btScalar velocityImpulse = velocityError * jac;
    btScalar rhsPenetration = 0.0f;
    if (!pInfo.m_splitImpulse || penetration > pInfo.m_splitImpulsePenetrationThreshold) {
        contact.Rhs = penetrationImpulse + velocityImpulse;
    } else {
        contact.Rhs = velocityImpulse;
        rhsPenetration = penetrationImpulse;
    }
    contact.Cfm = cfm * jac;

    // The friction row: one direction, along the sliding if there is any.
    pPoint.m_lateralFrictionDir1 = vel - n * relVel;
    const btScalar latRelVel = pPoint.m_lateralFrictionDir1.length2();
    if (!(pInfo.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) && latRelVel > SIMD_EPSILON)
        pPoint.m_lateralFrictionDir1 *= 1.f / btSqrt(latRelVel);
    else
        btPlaneSpace1(n, pPoint.m_lateralFrictionDir1, pPoint.m_lateralFrictionDir2);
    const btVector3 dir = pPoint.m_lateralFrictionDir1;
    const btScalar frictionJac = relaxation / (sa.InvMass + sb.InvMass);
    btScalar fVel1Dotn = dir.dot(sa.V);
    if (sa.Spin) fVel1Dotn += r1.cross(dir).dot(sa.W);
    btScalar fVel2Dotn = (-dir).dot(sb.V);
    if (sb.Spin) fVel2Dotn += r2.cross(-dir).dot(sb.W);
    const btScalar frictionRelVel = fVel1Dotn + fVel2Dotn;
    const btScalar frictionVelocityImpulse = (btScalar(0) - frictionRelVel) * frictionJac;
    btScalar frictionPenetrationImpulse = 0.0f;
    if (flags & BT_CONTACT_FLAG_FRICTION_ANCHOR) {
        const btScalar distance = (pPoint.getPositionWorldOnA() - pPoint.getPositionWorldOnB()).dot(dir);
        const btScalar frictionError = -distance * pInfo.m_frictionERP / pInfo.m_timeStep;
        frictionPenetrationImpulse = frictionError * frictionJac;
    }
    Row friction{pA, pB, {dir.x(), dir.y(), dir.z()}, frictionJac, frictionPenetrationImpulse + frictionVelocityImpulse,
                 0.0f, 0.0f, pPoint.m_combinedFriction};
    // Bullet starts friction afresh every step: only the normal impulse is warm-started.

    mContacts[mRows] = contact;
    mFrictions[mRows] = friction;
    mPoints[mRows] = &pPoint;
    ++mRows;
    // Only penetrating contacts take part in the push pass; Bullet skips the others' rows.
    if (rhsPenetration != 0.0f)
        mPushRows[mPushCount++] = Row{pA, pB, {n.x(), n.y(), n.z()}, jac, rhsPenetration, contact.Cfm, 0.0f, 0.0f};
}

// Bullet's lower-limit row, the normal's: the impulse never pulls. True when an impulse changed.
bool FrozenRotationSolver::SolveContacts(Row* pRows, size_t pCount, Body* pBodies) {
    bool changed = false;
    Body* bodies = pBodies;
    for (size_t i = 0; i < pCount; ++i) {
        Row& r = pRows[i];
        Body& a = bodies[r.A];
        Body& b = bodies[r.B];
        float d = Wanted(r, a, b);
        const float sum = r.Impulse + d;
        if (sum < 0.0f) {
            d = 0.0f - r.Impulse;
            r.Impulse = 0.0f;
        } else {
            r.Impulse = sum;
        }
        Apply(r, a, b, d);
        changed |= d != 0.0f;
    }
    return changed;
}

// Bullet's friction row, bounded by its contact's current push; skipped while the contact pushes not.
bool FrozenRotationSolver::SolveFrictions(Row* pRows, const Row* pContacts, size_t pCount, Body* pBodies) {
    bool changed = false;
    Body* bodies = pBodies;
    for (size_t i = 0; i < pCount; ++i) {
        const float total = pContacts[i].Impulse;
        if (!(total > 0.0f)) continue;
        Row& r = pRows[i];
        const float lower = -(r.Limit * total);
        const float upper = r.Limit * total;
        Body& a = bodies[r.A];
        Body& b = bodies[r.B];
        float d = Wanted(r, a, b);
        const float sum = r.Impulse + d;
        if (sum < lower) {
            d = lower - r.Impulse;
            r.Impulse = lower;
        } else if (sum > upper) {
            d = upper - r.Impulse;
            r.Impulse = upper;
        } else {
            r.Impulse = sum;
        }
        Apply(r, a, b, d);
        changed |= d != 0.0f;
    }
    return changed;
}

// Bullet stops a pass series early once a pass leaves every impulse as it was (its residual is
// then zero); it always runs at least one.
void FrozenRotationSolver::Iterate(const btContactSolverInfo& pInfo) {
    const bool stopEarly = pInfo.m_leastSquaresResidualThreshold >= 0.0f;
    if (pInfo.m_splitImpulse) {
        mPush.assign(mVelocity.begin(), mVelocity.end());
        for (Body& b : mPush) b.Dv[0] = b.Dv[1] = b.Dv[2] = 0.0f;
        for (int it = 0; it < pInfo.m_numIterations; ++it) {
            const bool changed = SolveContacts(mPushRows.data(), mPushCount, mPush.data());
            if ((!changed && stopEarly) || it >= pInfo.m_numIterations - 1) break;
        }
    }
    for (int it = 0; it < pInfo.m_numIterations; ++it) {
        bool changed = SolveContacts(mContacts.data(), mRows, mVelocity.data());
        changed |= SolveFrictions(mFrictions.data(), mContacts.data(), mRows, mVelocity.data());
        if ((!changed && stopEarly) || it >= pInfo.m_numIterations - 1) break;
    }
}

void FrozenRotationSolver::WriteBack(const btContactSolverInfo& pInfo) {
    if (pInfo.m_solverMode & SOLVER_USE_WARMSTARTING) {
        for (size_t i = 0; i < mRows; ++i) {
            mPoints[i]->m_appliedImpulse = mContacts[i].Impulse;
            mPoints[i]->m_appliedImpulseLateral1 = mFrictions[i].Impulse;
        }
    }
    const size_t count = mSlots.size();
    for (size_t i = 1; i < count; ++i) {
        if (i + AHEAD < count) bullet_layout::Fetch(mSlots[i + AHEAD].Rigid, bullet_layout::VELOCITIES);
        const Slot& s = mSlots[i];
        const Body& v = mVelocity[i];
        s.Rigid->setLinearVelocity(s.V0 + btVector3(v.Dv[0], v.Dv[1], v.Dv[2]) + s.ExtF);
        if (s.Spin) s.Rigid->setAngularVelocity(s.Wt);
        if (pInfo.m_splitImpulse) {
            const Body& p = mPush[i];
            if (p.Dv[0] != 0.0f || p.Dv[1] != 0.0f || p.Dv[2] != 0.0f) {
                btTransform moved;
                btTransformUtil::integrateTransform(s.Rigid->getWorldTransform(), btVector3(p.Dv[0], p.Dv[1], p.Dv[2]),
                                                    btVector3(0, 0, 0), pInfo.m_timeStep, moved);
                s.Rigid->setWorldTransform(moved);
            }
        }
    }
    mSlots.resize(1);
}


}  // namespace eng
