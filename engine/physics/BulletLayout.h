#pragma once
// Where Bullet keeps the fields that the crowd's passes ask memory for ahead of reading them: the
// only place the engine guesses at Bullet's layout. A wrong guess costs no correctness, only
// speed, and silently; so the guesses hold for one Bullet version and the two targets they were
// measured on (64-bit desktop, 32-bit WebAssembly), and anything else does not build until they
// are measured again (BulletLayoutTest says whether each range still covers what it is for).
//
// Offsets come from Bullet's field names where the fields are protected; btRigidBody keeps its
// first fields private, and those few are measured constants, checked by the test through
// Bullet's accessors.
#include <btBulletDynamicsCommon.h>

#include <cstddef>

// The Bullet version the layout below was measured on; CMake asks for exactly this one.
#define GL_BULLET_LAYOUT_VERSION 324
#if BT_BULLET_VERSION != GL_BULLET_LAYOUT_VERSION
#error "Bullet's version differs from the one engine/physics/BulletLayout.h was measured on: measure the layout again (BulletLayoutTest) before changing GL_BULLET_LAYOUT_VERSION"
#endif

namespace eng::bullet_layout {

// The targets the layout was measured on, told apart by their pointer size.
inline constexpr bool WIDE = sizeof(void*) == 8;
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "a target the Bullet layout was not measured on");
static_assert(sizeof(btCollisionObject) == (WIDE ? 376 : 328), "btCollisionObject's layout changed: measure again");
static_assert(sizeof(btRigidBody) == (WIDE ? 744 : 680), "btRigidBody's layout changed: measure again");
static_assert(sizeof(btPersistentManifold) == (WIDE ? 880 : 820), "btPersistentManifold's layout changed: measure again");

// Bytes [Begin, End) of an object.
struct Range {
    std::size_t Begin;
    std::size_t End;
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
// Bullet's objects are not standard layout; both compilers give their fields' offsets regardless.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// btCollisionObject's fields are protected: a derived class may name them.
struct ObjectFields : btCollisionObject {
    static constexpr Range WorldTransform() {
        return {offsetof(ObjectFields, m_worldTransform), offsetof(ObjectFields, m_worldTransform) + sizeof(btTransform)};
    }
    static constexpr Range InterpolationWorldTransform() {
        return {offsetof(ObjectFields, m_interpolationWorldTransform),
                offsetof(ObjectFields, m_interpolationWorldTransform) + sizeof(btTransform)};
    }
    static constexpr std::size_t BroadphaseHandle() { return offsetof(ObjectFields, m_broadphaseHandle); }
    static constexpr std::size_t CollisionShape() { return offsetof(ObjectFields, m_collisionShape); }
    static constexpr std::size_t CollisionFlags() { return offsetof(ObjectFields, m_collisionFlags); }
    static constexpr std::size_t IslandTag() { return offsetof(ObjectFields, m_islandTag1); }
    static constexpr std::size_t CompanionId() { return offsetof(ObjectFields, m_companionId); }
    static constexpr std::size_t ActivationState() { return offsetof(ObjectFields, m_activationState1); }
    static constexpr std::size_t Friction() { return offsetof(ObjectFields, m_friction); }
    static constexpr std::size_t Restitution() { return offsetof(ObjectFields, m_restitution); }
    static constexpr std::size_t InternalType() { return offsetof(ObjectFields, m_internalType); }
    static constexpr std::size_t UserPointer() { return offsetof(ObjectFields, m_userObjectPointer); }
    static constexpr std::size_t UserIndex2() { return offsetof(ObjectFields, m_userIndex2); }
    static constexpr std::size_t UserIndex() { return offsetof(ObjectFields, m_userIndex); }
    static constexpr std::size_t UserIndex3() { return offsetof(ObjectFields, m_userIndex3); }
};
// btRigidBody's fields from its delta velocities on are protected.
struct BodyFields : btRigidBody {
    static constexpr std::size_t DeltaLinearVelocity() { return offsetof(BodyFields, m_deltaLinearVelocity); }
    static constexpr std::size_t AngularFactor() { return offsetof(BodyFields, m_angularFactor); }
    static constexpr std::size_t InvMass() { return offsetof(BodyFields, m_invMass); }
    static constexpr std::size_t TurnVelocity() { return offsetof(BodyFields, m_turnVelocity); }
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// btRigidBody's private fields that the passes read, measured (the test checks them).
inline constexpr std::size_t BODY_INV_INERTIA_WORLD = WIDE ? 372 : 328;
inline constexpr std::size_t BODY_LINEAR_VELOCITY = WIDE ? 420 : 376;
inline constexpr std::size_t BODY_ANGULAR_VELOCITY = WIDE ? 436 : 392;
inline constexpr std::size_t BODY_TOTAL_TORQUE = WIDE ? 536 : 492;

inline constexpr std::size_t INT = sizeof(int);
inline constexpr std::size_t VECTOR = sizeof(btVector3);

// ---- what each pass reads ----

// The poses the pose sync writes and reads back (and the object's start, its virtual table).
inline constexpr Range POSES{0, ObjectFields::InterpolationWorldTransform().End};
// The pose a pair's test reads.
inline constexpr Range POSE{0, ObjectFields::WorldTransform().End};
// Kind and sleeping state: the collision flags, island, companion and activation state.
inline constexpr Range SLEEP_STATE{ObjectFields::CollisionFlags(), ObjectFields::ActivationState() + INT};
// What a pair's test and its contact report read: the grid entry and shape, the flags, the user
// pointer and indices.
inline constexpr Range PAIR_FIELDS{ObjectFields::BroadphaseHandle(), ObjectFields::UserIndex3() + INT};
// What the bounds pass reads: the pose, the shape and grid entry, the flags and sleeping state,
// and the kind.
inline constexpr Range BOUNDS_FIELDS{0, ObjectFields::InternalType() + INT};
// What the frozen-rotation solver's set-up reads of a body: its flags and material, then its own
// fields as far as its angular factor (mass, velocities, forces, inertia, flags).
inline constexpr Range SOLVER_BODY{ObjectFields::CollisionFlags(), BodyFields::AngularFactor() + VECTOR};
// The velocities the solver writes back.
inline constexpr Range VELOCITIES{BODY_LINEAR_VELOCITY, BODY_ANGULAR_VELOCITY + VECTOR};
// All of a standalone object (an arrow on the move is posed and given new bounds).
inline constexpr Range WHOLE_OBJECT{0, sizeof(btCollisionObject)};
// All of a rigid body: the integration passes read its poses, velocities and sleeping state.
inline constexpr Range WHOLE_BODY{0, sizeof(btRigidBody)};

// A manifold's tail after its points: its two bodies, its point count and its thresholds.
inline Range ManifoldTail(const btPersistentManifold& pManifold) {
    const auto* start = reinterpret_cast<const char*>(&pManifold);
    const auto* tail = reinterpret_cast<const char*>(&pManifold.getContactPoint(MANIFOLD_CACHE_SIZE - 1) + 1);
    return {static_cast<std::size_t>(tail - start), sizeof(btPersistentManifold)};
}
// Its first point (a pair of upright bodies has one).
inline Range ManifoldFirstPoint(const btPersistentManifold& pManifold) {
    const auto* start = reinterpret_cast<const char*>(&pManifold);
    const auto* first = reinterpret_cast<const char*>(&pManifold.getContactPoint(0));
    return {static_cast<std::size_t>(first - start), static_cast<std::size_t>(first - start) + sizeof(btManifoldPoint)};
}

// Bullet allocates its objects on 16 bytes (its aligned allocator, its pools of 16-byte
// multiples): a range then starts at most this far into its first cache line.
inline constexpr std::size_t WORST_START_IN_LINE = 64 - 16;

// The cache lines that hold pRange, wherever on 16 bytes its object starts.
constexpr int LinesOf(Range pRange) {
    return static_cast<int>((WORST_START_IN_LINE + pRange.Begin % 16 + (pRange.End - pRange.Begin) + 63) / 64);
}

// Asks for every cache line that holds part of pRange of the object at pObject. A fixed count,
// so the loop unrolls and never mispredicts on an object's alignment. Inlined by force: a call
// that only prefetches would be dropped as doing nothing.
[[gnu::always_inline]] inline void Fetch(const void* pObject, Range pRange) {
    const char* at = static_cast<const char*>(pObject) + pRange.Begin;
    const int lines = LinesOf(pRange);
    for (int line = 0; line < lines; ++line) __builtin_prefetch(at + line * 64);
}

}  // namespace eng::bullet_layout
