#include "engine/physics/FrozenRotationSolver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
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
        if (mOrder == RowOrder::Bullet) {
            Iterate(pInfo);
        } else {
            GroupRows();
            IterateGrouped(pInfo);
        }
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
        mRowColour.resize(most);
        mPushColour.resize(most);
    }
    mBodyColours.clear();
    mBodyColours.push_back(0);
    mRows = 0;
    mPushCount = 0;
    mSlots.reserve(static_cast<size_t>(pNumBodies) + 1);
    mBodyColours.reserve(static_cast<size_t>(pNumBodies) + 1);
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
    mBodyColours.push_back(0);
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

    const int colour = mOrder == RowOrder::Bullet ? 0 : Colour(pA, pB);
    mContacts[mRows] = contact;
    mFrictions[mRows] = friction;
    mPoints[mRows] = &pPoint;
    mRowColour[mRows] = static_cast<std::uint8_t>(colour);
    ++mRows;
    // Only penetrating contacts take part in the push pass; Bullet skips the others' rows.
    if (rhsPenetration != 0.0f) {
        mPushColour[mPushCount] = static_cast<std::uint8_t>(colour);
        mPushRows[mPushCount++] = Row{pA, pB, {n.x(), n.y(), n.z()}, jac, rhsPenetration, contact.Cfm, 0.0f, 0.0f};
    }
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
    if ((pInfo.m_solverMode & SOLVER_USE_WARMSTARTING) && mOrder == RowOrder::Bullet) {
        for (size_t i = 0; i < mRows; ++i) {
            mPoints[i]->m_appliedImpulse = mContacts[i].Impulse;
            mPoints[i]->m_appliedImpulseLateral1 = mFrictions[i].Impulse;
        }
    } else if (pInfo.m_solverMode & SOLVER_USE_WARMSTARTING) {
        for (size_t j = 0; j < 4 * mGroups; ++j) {
            const ContactGroup& c = mContactGroups[j / 4];
            const int source = c.Source[j % 4];
            if (source < 0) continue;
            mPoints[static_cast<size_t>(source)]->m_appliedImpulse = c.Impulse[j % 4];
            mPoints[static_cast<size_t>(source)]->m_appliedImpulseLateral1 = mFrictionGroups[j / 4].Impulse[j % 4];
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

// Rows are coloured in Bullet's order, each with the first colour neither of its moving bodies has
// yet. They then go colour by colour, in Bullet's order within a colour, each colour padded to a
// multiple of four. Within a colour no two rows share a moving body, so a group is free of its
// neighbours as well as within itself, and the processor can overlap them. The static slot may sit
// in every lane: its velocity change stays zero. A row left without a colour (a body with more
// than COLOURS rows) goes on its own, padded, after all of them. A push row takes its contact's
// colour: a part of a colour is free of itself too.
int FrozenRotationSolver::Colour(int pA, int pB) {
    const size_t a = static_cast<size_t>(pA);
    const size_t b = static_cast<size_t>(pB);
    const std::uint64_t free = ~((a ? mBodyColours[a] : 0) | (b ? mBodyColours[b] : 0));
    if (free == 0) return COLOURS;
    const int colour = std::countr_zero(free);
    if (a) mBodyColours[a] |= std::uint64_t{1} << colour;
    if (b) mBodyColours[b] |= std::uint64_t{1} << colour;
    return colour;
}

namespace {

// Where each colour's rows start in grouped order (pNext) and where its padding ends (pEnd); the
// rows without a colour take four lanes each. Returns the count of lanes.
template <int COLOURS>
size_t Places(const std::uint8_t* pColours, size_t pCount, size_t* pNext, size_t* pEnd) {
    size_t counts[COLOURS + 1] = {};
    for (size_t i = 0; i < pCount; ++i) ++counts[pColours[i]];
    size_t out = 0;
    for (int c = 0; c <= COLOURS; ++c) {
        pNext[c] = out;
        out += c == COLOURS ? 4 * counts[c] : (counts[c] + 3) / 4 * 4;
        pEnd[c] = out;
    }
    return out;
}

}  // namespace

void FrozenRotationSolver::GroupRows() {
    const Row padding{0, 0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    size_t next[COLOURS + 1], end[COLOURS + 1];
    const auto put = [&](size_t pAt, const Row& pContact, const Row& pFriction, int pSource) {
        mContactGroups[pAt / 4].Set(pAt % 4, pContact, pSource);
        FrictionGroup& f = mFrictionGroups[pAt / 4];
        const size_t k = pAt % 4;
        f.Nx[k] = pFriction.N[0];
        f.Ny[k] = pFriction.N[1];
        f.Nz[k] = pFriction.N[2];
        f.Jac[k] = pFriction.Jac;
        f.Rhs[k] = pFriction.Rhs;
        f.Impulse[k] = pFriction.Impulse;
        f.Limit[k] = pFriction.Limit;
    };
    size_t count = Places<COLOURS>(mRowColour.data(), mRows, next, end);
    if (mContactGroups.size() < count / 4) {
        mContactGroups.resize(count / 4);
        mFrictionGroups.resize(count / 4);
    }
    for (size_t i = 0; i < mRows; ++i) {
        const int colour = mRowColour[i];
        put(next[colour]++, mContacts[i], mFrictions[i], static_cast<int>(i));
        if (colour == COLOURS)
            for (int k = 0; k < 3; ++k) put(next[colour]++, padding, padding, -1);
    }
    for (int c = 0; c < COLOURS; ++c)
        for (size_t at = next[c]; at < end[c]; ++at) put(at, padding, padding, -1);
    mGroups = count / 4;

    count = Places<COLOURS>(mPushColour.data(), mPushCount, next, end);
    if (mPushGroups.size() < count / 4) mPushGroups.resize(count / 4);
    for (size_t i = 0; i < mPushCount; ++i) {
        const int colour = mPushColour[i];
        size_t& at = next[colour];
        mPushGroups[at / 4].Set(at % 4, mPushRows[i], static_cast<int>(i));
        ++at;
        if (colour == COLOURS)
            for (int k = 0; k < 3; ++k, ++at) mPushGroups[at / 4].Set(at % 4, padding, -1);
    }
    for (int c = 0; c < COLOURS; ++c)
        for (size_t at = next[c]; at < end[c]; ++at) mPushGroups[at / 4].Set(at % 4, padding, -1);
    mPushGroupCount = count / 4;
}

void FrozenRotationSolver::ContactGroup::Set(size_t pLane, const Row& pRow, int pSource) {
    A[pLane] = pRow.A;
    B[pLane] = pRow.B;
    Source[pLane] = pSource;
    Nx[pLane] = pRow.N[0];
    Ny[pLane] = pRow.N[1];
    Nz[pLane] = pRow.N[2];
    Jac[pLane] = pRow.Jac;
    Rhs[pLane] = pRow.Rhs;
    Cfm[pLane] = pRow.Cfm;
    Impulse[pLane] = pRow.Impulse;
}

void FrozenRotationSolver::IterateGrouped(const btContactSolverInfo& pInfo) {
    const bool stopEarly = pInfo.m_leastSquaresResidualThreshold >= 0.0f;
    const bool oneByOne = mOrder == RowOrder::GroupedOneByOne;
    if (pInfo.m_splitImpulse) {
        mPush.assign(mVelocity.begin(), mVelocity.end());
        for (Body& b : mPush) b.Dv[0] = b.Dv[1] = b.Dv[2] = 0.0f;
        for (int it = 0; it < pInfo.m_numIterations; ++it) {
            const bool changed = SolveContactGroups(mPushGroups.data(), mPushGroupCount, mPush.data(), oneByOne);
            if ((!changed && stopEarly) || it >= pInfo.m_numIterations - 1) break;
        }
    }
    for (int it = 0; it < pInfo.m_numIterations; ++it) {
        const bool changed =
            SolveGroups(mContactGroups.data(), mFrictionGroups.data(), mGroups, mVelocity.data(), oneByOne);
        if ((!changed && stopEarly) || it >= pInfo.m_numIterations - 1) break;
    }
}

namespace {

// One row of a group, as SolveContacts and SolveFrictions do it: the same products and sums in the
// same order.
float WantedLane(const float* pN, const float* pVa, const float* pVb, float pJac, float pRhs) {
    const float va = pN[0] * pVa[0] + pN[1] * pVa[1] + pN[2] * pVa[2];
    const float vb = pN[0] * pVb[0] + pN[1] * pVb[1] + pN[2] * pVb[2];
    float d = pRhs;
    d -= va * pJac;
    d += vb * pJac;
    return d;
}

void ApplyLane(const float* pN, float* pVa, float pMa, float* pVb, float pMb, float pImpulse) {
    for (int k = 0; k < 3; ++k) {
        pVa[k] += (pN[k] * pMa) * pImpulse;
        pVb[k] -= (pN[k] * pMb) * pImpulse;
    }
}

#if defined(__SSE2__)
// Four bodies' velocity changes, by field: x, y, z and inverse mass of each lane.
struct Four {
    __m128 X, Y, Z, M;
};

template <typename Body>
[[gnu::always_inline]] inline Four Gather(const Body* pBodies, const int* pAt) {
    const __m128 r0 = _mm_load_ps(pBodies[pAt[0]].Dv);
    const __m128 r1 = _mm_load_ps(pBodies[pAt[1]].Dv);
    const __m128 r2 = _mm_load_ps(pBodies[pAt[2]].Dv);
    const __m128 r3 = _mm_load_ps(pBodies[pAt[3]].Dv);
    const __m128 t0 = _mm_unpacklo_ps(r0, r1);
    const __m128 t1 = _mm_unpacklo_ps(r2, r3);
    const __m128 t2 = _mm_unpackhi_ps(r0, r1);
    const __m128 t3 = _mm_unpackhi_ps(r2, r3);
    return Four{_mm_movelh_ps(t0, t1), _mm_movehl_ps(t1, t0), _mm_movelh_ps(t2, t3), _mm_movehl_ps(t3, t2)};
}

template <typename Body>
[[gnu::always_inline]] inline void Scatter(Body* pBodies, const int* pAt, const Four& pV) {
    const __m128 t0 = _mm_unpacklo_ps(pV.X, pV.Y);
    const __m128 t1 = _mm_unpacklo_ps(pV.Z, pV.M);
    const __m128 t2 = _mm_unpackhi_ps(pV.X, pV.Y);
    const __m128 t3 = _mm_unpackhi_ps(pV.Z, pV.M);
    _mm_store_ps(pBodies[pAt[0]].Dv, _mm_movelh_ps(t0, t1));
    _mm_store_ps(pBodies[pAt[1]].Dv, _mm_movehl_ps(t1, t0));
    _mm_store_ps(pBodies[pAt[2]].Dv, _mm_movelh_ps(t2, t3));
    _mm_store_ps(pBodies[pAt[3]].Dv, _mm_movehl_ps(t3, t2));
}

[[gnu::always_inline]] inline __m128 Select(__m128 pMask, __m128 pIf, __m128 pElse) {
    return _mm_or_ps(_mm_and_ps(pMask, pIf), _mm_andnot_ps(pMask, pElse));
}

[[gnu::always_inline]] inline __m128 Dot4(__m128 pX, __m128 pY, __m128 pZ, const Four& pV) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(pX, pV.X), _mm_mul_ps(pY, pV.Y)), _mm_mul_ps(pZ, pV.Z));
}

// The impulse change four rows ask for before their limits, as Wanted from pRhs, which holds the
// row's right-hand side less its softness term.
[[gnu::always_inline]] inline __m128 Wanted4(__m128 pX, __m128 pY, __m128 pZ, const Four& pA, const Four& pB,
                                             __m128 pJac, __m128 pRhs) {
    const __m128 va = Dot4(pX, pY, pZ, pA);
    const __m128 vb = Dot4(pX, pY, pZ, pB);
    const __m128 d = _mm_sub_ps(pRhs, _mm_mul_ps(va, pJac));
    return _mm_add_ps(d, _mm_mul_ps(vb, pJac));
}

// Four impulses, as Apply.
[[gnu::always_inline]] inline void Apply4(__m128 pX, __m128 pY, __m128 pZ, Four& pA, Four& pB, __m128 pD) {
    pA.X = _mm_add_ps(pA.X, _mm_mul_ps(_mm_mul_ps(pX, pA.M), pD));
    pA.Y = _mm_add_ps(pA.Y, _mm_mul_ps(_mm_mul_ps(pY, pA.M), pD));
    pA.Z = _mm_add_ps(pA.Z, _mm_mul_ps(_mm_mul_ps(pZ, pA.M), pD));
    pB.X = _mm_sub_ps(pB.X, _mm_mul_ps(_mm_mul_ps(pX, pB.M), pD));
    pB.Y = _mm_sub_ps(pB.Y, _mm_mul_ps(_mm_mul_ps(pY, pB.M), pD));
    pB.Z = _mm_sub_ps(pB.Z, _mm_mul_ps(_mm_mul_ps(pZ, pB.M), pD));
}

// Lanes outside pMask keep their old values.
[[gnu::always_inline]] inline void Keep(__m128 pMask, Four& pNew, const Four& pOld) {
    pNew.X = Select(pMask, pNew.X, pOld.X);
    pNew.Y = Select(pMask, pNew.Y, pOld.Y);
    pNew.Z = Select(pMask, pNew.Z, pOld.Z);
}

// A group's four contact rows on the four pairs of bodies in pA and pB, as SolveContacts; returns
// the impulse changes.
template <typename Group>
[[gnu::always_inline]] inline __m128 Contacts4(Group& pRows, Four& pA, Four& pB) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 x = _mm_load_ps(pRows.Nx), y = _mm_load_ps(pRows.Ny), z = _mm_load_ps(pRows.Nz);
    const __m128 impulse = _mm_load_ps(pRows.Impulse);
    const __m128 rhs = _mm_sub_ps(_mm_load_ps(pRows.Rhs), _mm_mul_ps(impulse, _mm_load_ps(pRows.Cfm)));
    __m128 d = Wanted4(x, y, z, pA, pB, _mm_load_ps(pRows.Jac), rhs);
    const __m128 sum = _mm_add_ps(impulse, d);
    const __m128 pulls = _mm_cmplt_ps(sum, zero);
    d = Select(pulls, _mm_sub_ps(zero, impulse), d);
    _mm_store_ps(pRows.Impulse, _mm_andnot_ps(pulls, sum));
    Apply4(x, y, z, pA, pB, d);
    return d;
}

// The friction rows that go with the contact impulses in pTotal, as SolveFrictions: a lane whose
// contact pushes not is skipped.
template <typename Group>
[[gnu::always_inline]] inline __m128 Frictions4(Group& pRows, __m128 pTotal, Four& pA, Four& pB) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 pushes = _mm_cmpgt_ps(pTotal, zero);
    if (_mm_movemask_ps(pushes) == 0) return zero;
    const Four oldA = pA, oldB = pB;
    const __m128 x = _mm_load_ps(pRows.Nx), y = _mm_load_ps(pRows.Ny), z = _mm_load_ps(pRows.Nz);
    const __m128 impulse = _mm_load_ps(pRows.Impulse);
    const __m128 upper = _mm_mul_ps(_mm_load_ps(pRows.Limit), pTotal);
    const __m128 lower = _mm_xor_ps(upper, _mm_set1_ps(-0.0f));
    __m128 d = Wanted4(x, y, z, pA, pB, _mm_load_ps(pRows.Jac), _mm_load_ps(pRows.Rhs));
    const __m128 sum = _mm_add_ps(impulse, d);
    const __m128 below = _mm_cmplt_ps(sum, lower);
    const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ps(sum, upper));
    d = Select(below, _mm_sub_ps(lower, impulse), Select(above, _mm_sub_ps(upper, impulse), d));
    d = _mm_and_ps(pushes, d);
    const __m128 next = Select(below, lower, Select(above, upper, sum));
    _mm_store_ps(pRows.Impulse, Select(pushes, next, impulse));
    Apply4(x, y, z, pA, pB, d);
    Keep(pushes, pA, oldA);
    Keep(pushes, pB, oldB);
    return d;
}
#endif

// One contact row of a group, as SolveContacts.
template <typename Group, typename Body>
bool ContactLane(Group& pRows, size_t pLane, Body* pBodies) {
    const size_t k = pLane;
    Body& a = pBodies[pRows.A[k]];
    Body& b = pBodies[pRows.B[k]];
    const float n[3] = {pRows.Nx[k], pRows.Ny[k], pRows.Nz[k]};
    float d = WantedLane(n, a.Dv, b.Dv, pRows.Jac[k], pRows.Rhs[k] - pRows.Impulse[k] * pRows.Cfm[k]);
    const float sum = pRows.Impulse[k] + d;
    if (sum < 0.0f) {
        d = 0.0f - pRows.Impulse[k];
        pRows.Impulse[k] = 0.0f;
    } else {
        pRows.Impulse[k] = sum;
    }
    ApplyLane(n, a.Dv, a.InvMass, b.Dv, b.InvMass, d);
    return d != 0.0f;
}

// One friction row of a group, as SolveFrictions.
template <typename Group, typename Contacts, typename Body>
bool FrictionLane(Group& pRows, const Contacts& pContacts, size_t pLane, Body* pBodies) {
    const size_t k = pLane;
    const float total = pContacts.Impulse[k];
    if (!(total > 0.0f)) return false;
    const float lower = -(pRows.Limit[k] * total);
    const float upper = pRows.Limit[k] * total;
    Body& a = pBodies[pContacts.A[k]];
    Body& b = pBodies[pContacts.B[k]];
    const float n[3] = {pRows.Nx[k], pRows.Ny[k], pRows.Nz[k]};
    float d = WantedLane(n, a.Dv, b.Dv, pRows.Jac[k], pRows.Rhs[k]);
    const float sum = pRows.Impulse[k] + d;
    if (sum < lower) {
        d = lower - pRows.Impulse[k];
        pRows.Impulse[k] = lower;
    } else if (sum > upper) {
        d = upper - pRows.Impulse[k];
        pRows.Impulse[k] = upper;
    } else {
        pRows.Impulse[k] = sum;
    }
    ApplyLane(n, a.Dv, a.InvMass, b.Dv, b.InvMass, d);
    return d != 0.0f;
}

}  // namespace

bool FrozenRotationSolver::SolveContactGroups(ContactGroup* pGroups, size_t pCount, Body* pBodies, bool pOneByOne) {
#if defined(__SSE2__)
    if (!pOneByOne) {
        __m128 changed = _mm_setzero_ps();
        for (ContactGroup* g = pGroups; g != pGroups + pCount; ++g) {
            Four va = Gather(pBodies, g->A);
            Four vb = Gather(pBodies, g->B);
            const __m128 d = Contacts4(*g, va, vb);
            Scatter(pBodies, g->A, va);
            Scatter(pBodies, g->B, vb);
            changed = _mm_or_ps(changed, _mm_cmpneq_ps(d, _mm_setzero_ps()));
        }
        return _mm_movemask_ps(changed) != 0;
    }
#endif
    (void)pOneByOne;
    bool changed = false;
    for (ContactGroup* g = pGroups; g != pGroups + pCount; ++g)
        for (size_t k = 0; k < 4; ++k) changed |= ContactLane(*g, k, pBodies);
    return changed;
}

// Each group's contacts and then its frictions, on one load of its bodies.
bool FrozenRotationSolver::SolveGroups(ContactGroup* pContacts, FrictionGroup* pFrictions, size_t pCount,
                                       Body* pBodies, bool pOneByOne) {
#if defined(__SSE2__)
    if (!pOneByOne) {
        const __m128 zero = _mm_setzero_ps();
        __m128 changed = zero;
        for (size_t i = 0; i < pCount; ++i) {
            ContactGroup& c = pContacts[i];
            Four va = Gather(pBodies, c.A);
            Four vb = Gather(pBodies, c.B);
            const __m128 dc = Contacts4(c, va, vb);
            const __m128 df = Frictions4(pFrictions[i], _mm_load_ps(c.Impulse), va, vb);
            Scatter(pBodies, c.A, va);
            Scatter(pBodies, c.B, vb);
            changed = _mm_or_ps(changed, _mm_or_ps(_mm_cmpneq_ps(dc, zero), _mm_cmpneq_ps(df, zero)));
        }
        return _mm_movemask_ps(changed) != 0;
    }
#endif
    (void)pOneByOne;
    bool changed = false;
    for (size_t i = 0; i < pCount; ++i)
        for (size_t k = 0; k < 4; ++k) {
            changed |= ContactLane(pContacts[i], k, pBodies);
            changed |= FrictionLane(pFrictions[i], pContacts[i], k, pBodies);
        }
    return changed;
}

}  // namespace eng
