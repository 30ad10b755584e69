/*
 * The byte ranges that physics passes prefetch are compared with where Bullet really keeps its
 * fields. Offsets come from two sources: offsetof for the protected fields of a collision object,
 * and the addresses returned by accessors for the private fields of a rigid body. Both become
 * Field entries that are looked up by name. One test asks that each range covers its listed fields
 * and that enough cache lines are fetched for it; the other asks that the measured constants match
 * exactly.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/physics/BulletLayout.h"

namespace {

namespace layout = eng::bullet_layout;

// One member's place in its object, in bytes from the object's start. The name is the key that
// Named looks up, so it must match the text in the case table.
struct Field {
    std::string Name;
    std::size_t Offset;
    std::size_t Size;
};

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// The field's own name becomes its lookup text. Protected members can be named here because the
// macro is used inside Probe, which derives from the collision object and adds no data of its own.
#define OBJECT_FIELD(name) Field{#name, offsetof(Probe, name), sizeof(Probe::name)}
// Names the protected fields of a collision object, apart from the header's own list.
struct Probe : btCollisionObject {
    static std::vector<Field> Fields() {
        return {OBJECT_FIELD(m_worldTransform),    OBJECT_FIELD(m_interpolationWorldTransform),
                OBJECT_FIELD(m_broadphaseHandle),  OBJECT_FIELD(m_collisionShape),
                OBJECT_FIELD(m_collisionFlags),    OBJECT_FIELD(m_islandTag1),
                OBJECT_FIELD(m_companionId),       OBJECT_FIELD(m_activationState1),
                OBJECT_FIELD(m_friction),          OBJECT_FIELD(m_restitution),
                OBJECT_FIELD(m_internalType),      OBJECT_FIELD(m_userObjectPointer),
                OBJECT_FIELD(m_userIndex),         OBJECT_FIELD(m_userIndex2),
                OBJECT_FIELD(m_userIndex3)};
    }
};

Field Named(const std::vector<Field>& pFields, const std::string& pName) {
    for (const Field& f : pFields)
        if (f.Name == pName) return f;
    // A misspelt name fails the test without stopping it; the empty field returned lets the
    // remaining checks run.
    ADD_FAILURE() << "no field " << pName;
    return {pName, 0, 0};
}

// A rigid body's private fields, found through Bullet's accessors.
std::vector<Field> BodyFields(const btRigidBody& pBody) {
    // The accessors return references to the members themselves, so the distance from the body's
    // first byte is the member's offset. The size is passed by hand and has to be that of the type
    // the accessor refers to.
    const auto at = [&](const std::string& pName, const void* pField, std::size_t pSize) {
        return Field{pName, static_cast<std::size_t>(static_cast<const char*>(pField) -
                                                     reinterpret_cast<const char*>(&pBody)),
                     pSize};
    };
    return {at("inverse inertia", &pBody.getInvInertiaTensorWorld(), sizeof(btMatrix3x3)),
            at("linear velocity", &pBody.getLinearVelocity(), sizeof(btVector3)),
            at("angular velocity", &pBody.getAngularVelocity(), sizeof(btVector3)),
            at("linear factor", &pBody.getLinearFactor(), sizeof(btVector3)),
            at("total force", &pBody.getTotalForce(), sizeof(btVector3)),
            at("total torque", &pBody.getTotalTorque(), sizeof(btVector3)),
            at("angular factor", &pBody.getAngularFactor(), sizeof(btVector3))};
}

}  // namespace

// Every range a pass asks for ahead still holds each field the pass reads in it: a Bullet whose
// layout moved a field out would only lose speed, silently.
TEST(BulletLayoutTest, EveryPrefetchedRangeCoversTheFieldsItIsFor) {
    // The shape is declared before the body that points to it, so it is destroyed after it. No
    // world is needed, as only addresses are taken.
    btSphereShape shape(0.5f);
    btRigidBody body(1.0f, nullptr, &shape);
    std::vector<Field> fields = Probe::Fields();
    // A rigid body begins with its collision object part, so both lists count from the same byte
    // and can be joined.
    for (const Field& f : BodyFields(body)) fields.push_back(f);

    struct Case {
        const char* Range;
        layout::Range Bytes;
        std::vector<std::string> Fields;
    };
    // Each row lists what a pass reads within its range. A pass that starts to read another field
    // needs it added here, or the test cannot notice that the range misses it. The WHOLE rows name
    // just two fields far apart, since a range that holds both holds everything between them.
    const Case cases[] = {
        {"POSES", layout::POSES, {"m_worldTransform", "m_interpolationWorldTransform"}},
        {"POSE", layout::POSE, {"m_worldTransform"}},
        {"SLEEP_STATE", layout::SLEEP_STATE, {"m_collisionFlags", "m_islandTag1", "m_activationState1"}},
        {"PAIR_FIELDS",
         layout::PAIR_FIELDS,
         {"m_broadphaseHandle", "m_collisionShape", "m_collisionFlags", "m_userObjectPointer", "m_userIndex",
          "m_userIndex2", "m_userIndex3"}},
        {"BOUNDS_FIELDS",
         layout::BOUNDS_FIELDS,
         {"m_worldTransform", "m_broadphaseHandle", "m_collisionShape", "m_collisionFlags", "m_activationState1",
          "m_internalType"}},
        {"SOLVER_BODY",
         layout::SOLVER_BODY,
         {"m_collisionFlags", "m_companionId", "m_friction", "m_restitution", "m_internalType", "inverse inertia",
          "linear velocity", "angular velocity", "linear factor", "total force", "total torque", "angular factor"}},
        {"VELOCITIES", layout::VELOCITIES, {"linear velocity", "angular velocity"}},
        {"WHOLE_OBJECT", layout::WHOLE_OBJECT, {"m_worldTransform", "m_userIndex3"}},
        {"WHOLE_BODY", layout::WHOLE_BODY, {"m_worldTransform", "angular factor"}},
    };
    for (const Case& c : cases) {
        // The lines fetched hold the whole range wherever on 16 bytes the object starts.
        for (std::size_t start = 0; start < 64; start += 16) {
            // Where in its 64-byte line the range begins. For example, bytes 32 to 96 of an object
            // that starts 48 into a line begin at 80 % 64 = 16; they reach to 16 + 64 = 80, so two
            // lines are needed although the range is only 64 bytes long.
            const std::size_t first = (start + c.Bytes.Begin) % 64;
            EXPECT_GE(static_cast<std::size_t>(layout::LinesOf(c.Bytes)) * 64, first + (c.Bytes.End - c.Bytes.Begin))
                << c.Range << " for an object " << start << " bytes into a line";
        }
        for (const std::string& name : c.Fields) {
            const Field f = Named(fields, name);
            EXPECT_LE(c.Bytes.Begin, f.Offset) << c.Range << " starts after " << name;
            // End is one past the last byte, so a field that finishes exactly there is still
            // covered.
            EXPECT_GE(c.Bytes.End, f.Offset + f.Size) << c.Range << " ends before " << name;
        }
    }
}

// The private fields' offsets are measured: they must be where Bullet's accessors find them.
TEST(BulletLayoutTest, MeasuredOffsetsAreWhereBulletKeepsTheFields) {
    btSphereShape shape(0.5f);
    btRigidBody body(1.0f, nullptr, &shape);
    const std::vector<Field> fields = BodyFields(body);
    // These must be equal, not merely covered: the fields are private, so offsetof cannot supply
    // the constants and a shifted layout has to show here.
    EXPECT_EQ(Named(fields, "inverse inertia").Offset, layout::BODY_INV_INERTIA_WORLD);
    EXPECT_EQ(Named(fields, "linear velocity").Offset, layout::BODY_LINEAR_VELOCITY);
    EXPECT_EQ(Named(fields, "angular velocity").Offset, layout::BODY_ANGULAR_VELOCITY);
    EXPECT_EQ(Named(fields, "total torque").Offset, layout::BODY_TOTAL_TORQUE);

    // A manifold's tail is the bytes after its last point, up to its end.
    btPersistentManifold manifold;
    // An empty manifold is enough, because its point slots are a fixed array inside it, whether
    // used or not.
    const layout::Range tail = layout::ManifoldTail(manifold);
    EXPECT_EQ(tail.End, sizeof(btPersistentManifold));
    EXPECT_EQ(tail.Begin, layout::ManifoldFirstPoint(manifold).Begin + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint));
}
