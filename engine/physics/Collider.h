#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

// Base of every collider. A collider belongs to its object's layer; the physics world's layer matrix
// says which layers meet. A solid collider on an object with a Rigidbody (on it or an ancestor) is
// part of that body's shape; without one it is static and follows its transform. A trigger never
// blocks anything and reports OnTriggerEnter/OnTriggerExit against colliders of which at least one
// side has a Rigidbody (kinematic or dynamic). Switching the collider off (SetEnabled(false), its
// object switched off or destroyed) removes it from the world and ends its contacts.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool pIsTrigger);

    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 GetCenter() const { return mCenter; }
    void SetCenter(const glm::vec3& pCenter);

    // The Rigidbody on this object or the nearest ancestor; null for a static collider.
    Rigidbody* GetAttachedRigidbody() const;

    // The point of the collider nearest to pWorldPoint; pWorldPoint itself when it lies inside.
    virtual glm::vec3 ClosestPoint(const glm::vec3& pWorldPoint) const = 0;

    // Orders colliders by creation since the last Runtime::Reset; events come in this order.
    int PhysicsId() const { return mPhysicsId; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape changed size: the world rebuilds it before the next step.
    void ShapeChanged();
    // Helpers for ClosestPoint: between world space and the shape's local frame (centre applied;
    // scale kept in the local frame).
    glm::vec3 ToShapeSpace(const glm::vec3& pWorld) const;
    glm::vec3 FromShapeSpace(const glm::vec3& pShape) const;

private:
    friend class BodyBuilder;
    friend class PhysicsWorld;
    friend class PhysicsSlots;
    // The shape at pScale (the object's world scale), for the world to build.
    virtual ColliderShape ShapeAt(const glm::vec3& pScale) const = 0;

    glm::vec3 mCenter{0.0f};
    bool mIsTrigger = false;
    int mPhysicsId;
    int mSlot = -1;  // in the physics world's table while registered
};

}  // namespace eng
