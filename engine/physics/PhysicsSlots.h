#pragma once
// Private to engine/physics: what the world keeps for every collider and body it holds, Bullet's
// handles included, and the calls by which colliders and bodies tell it about themselves. The
// public headers carry only a slot number.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace eng {

class Collider;
class Rigidbody;

struct ColliderSlot {
    Collider* Owner = nullptr;
    btCollisionObject* Object = nullptr;  // own object when static or a trigger
    btCollisionShape* Shape = nullptr;    // owned; shared with the body when part of one
    Rigidbody* PartOf = nullptr;          // the body whose shape holds this collider
    int ChildIndex = -1;                  // in the body's compound shape
    glm::vec3 ShapeScale{1.0f};
    float ShapeHalfHeight = 0.0f;  // of the shape as built
    glm::vec3 LastPosition{0.0f};
    glm::quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int Layer = 0;
    bool Dirty = false;
    bool EnabledInWorld = false;
};

struct BodySlot {
    Rigidbody* Owner = nullptr;
    btRigidBody* Body = nullptr;
    btCollisionShape* Compound = nullptr;  // when more than one collider makes the shape
    std::vector<Collider*> Parts;
    glm::vec3 PartOffset{0.0f};  // the single part's placement in the object's frame
    glm::quat PartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LastPosition{0.0f};
    glm::quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A velocity set since the last step, given to the Bullet body by the pose sync (or sooner, by
    // whatever reaches the Bullet body first): a crowd's bodies take theirs in the pass the sync
    // makes anyway, instead of each waiting on memory where its component sets it.
    glm::vec3 StagedVelocity{0.0f};
    bool VelocityStaged = false;
    int Layer = 0;
    bool Dirty = false;
    bool EnabledInWorld = false;
};

// The world's side of colliders and bodies. Register gives the component a slot, Unregister
// frees it for the next one; the rest are no-ops for a component without one.
class PhysicsSlots {
public:
    static int NextColliderId();
    static void Register(Collider& pCollider);
    static void Unregister(Collider& pCollider);
    static void Register(Rigidbody& pBody);
    static void Unregister(Rigidbody& pBody);
    static void MarkDirty(Collider& pCollider);
    static void MarkDirty(Rigidbody& pBody);
    // The collider's size changed: resized in place before the next step.
    static void MarkResized(Collider& pCollider);
    // The collider or body leaves the world now; its open contacts end with the next delivery.
    static void Remove(Collider& pCollider);
    static void Remove(Rigidbody& pBody);
    // The body was put to sleep where it stands: its bounds are taken there, as nothing refreshes
    // a sleeping body's.
    static void SleptWhereItIs(Rigidbody& pBody);
    // The body's Bullet body while it is in the world, else null; a staged velocity is given to
    // it first, so whatever reads or writes it sees the body as if the velocity had been set.
    static btRigidBody* BodyOf(const Rigidbody& pBody);
    // pVelocity for a body in the world, given to its Bullet body before the next step; false
    // when the body has no Bullet body.
    static bool StageVelocity(const Rigidbody& pBody, const glm::vec3& pVelocity);
    // The velocity staged for the body, or null when none waits.
    static const glm::vec3* StagedVelocity(const Rigidbody& pBody);
    // Where the body's single part sits in its object's frame (identity for a compound).
    static void PartPlacement(const Rigidbody& pBody, glm::vec3& pOffset, glm::quat& pRotation);
};

}  // namespace eng
