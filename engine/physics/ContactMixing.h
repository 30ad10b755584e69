#pragma once
// Private to engine/physics: Bullet's default rule for mixing two bodies' frictions, for the passes
// that write a contact's friction themselves.
#include <btBulletCollisionCommon.h>

namespace eng::contact_mixing {

// Bullet holds a mixed friction within this bound.
constexpr btScalar MAX_FRICTION = 10;

inline btScalar Clamped(btScalar pFriction) {
    if (pFriction < -MAX_FRICTION) return -MAX_FRICTION;
    if (pFriction > MAX_FRICTION) return MAX_FRICTION;
    return pFriction;
}

// The pair's friction under the default rule: the product, held within the bound.
inline btScalar Friction(const btCollisionObject& pA, const btCollisionObject& pB) {
    return Clamped(pA.getFriction() * pB.getFriction());
}

}  // namespace eng::contact_mixing
