#pragma once
// What the engine keeps in a Bullet object's user pointer and its three user indices: the one
// place their meanings are written down. Private to engine/physics.
//
// - user pointer: the Collider of a standalone object (static, trigger or kinematic part), or the
//   Rigidbody of a body;
// - user index 2: which of the two the pointer is (KIND_COLLIDER, KIND_BODY);
// - user index: the contact key of the object's one collider (ContactKey), or -1 for a body of
//   several parts, whose contact points say which part touched;
// - user index 3: 1 when the object moves with a rigid body (a body, or a trigger under one),
//   else 0; two triggers or still things meet only if one of them moves.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/Collider.h"

namespace eng::bullet_user_data {

inline constexpr int KIND_COLLIDER = 1;
inline constexpr int KIND_BODY = 2;

// What a contact pair needs of a collider: its id, and whether it is a trigger in the lowest bit.
inline int ContactKey(const Collider& pCollider) { return pCollider.PhysicsId() * 2 + (pCollider.IsTrigger() ? 1 : 0); }
inline int IdOfKey(int pKey) { return pKey >> 1; }
inline bool IsTriggerKey(int pKey) { return (pKey & 1) != 0; }

inline void Set(btCollisionObject& pObject, void* pOwner, int pKind, int pContactKey, bool pMovesWithBody) {
    pObject.setUserPointer(pOwner);
    pObject.setUserIndex2(pKind);
    pObject.setUserIndex(pContactKey);
    pObject.setUserIndex3(pMovesWithBody ? 1 : 0);
}

inline int Kind(const btCollisionObject& pObject) { return pObject.getUserIndex2(); }
// The key of the object's one collider, or -1 for a body of several parts.
inline int ContactKeyOf(const btCollisionObject& pObject) { return pObject.getUserIndex(); }
inline bool MovesWithBody(const btCollisionObject& pObject) { return pObject.getUserIndex3() == 1; }

}  // namespace eng::bullet_user_data
