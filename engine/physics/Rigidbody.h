#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace eng {

class Collider;
class PhysicsWorld;

// A body simulated by the physics world. Its shape is made of the solid (non-trigger) colliders on
// its object. A dynamic body moves its transform after every fixed step; a kinematic body follows its
// transform (tweens, parenting) and pushes dynamic bodies without being pushed. Moving the transform
// of a dynamic body from code teleports it. Settings made before the body enters the world are kept
// and applied when it does (at the next fixed step).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return mMass; }
    void SetMass(float pMass);

    glm::vec3 GetVelocity() const;
    // Also wakes the body: a sleeping body would ignore it. Held in the world's record of the body
    // and handed to Bullet in the pass before the step, unless something reaches the body sooner:
    // every read and write sees it as set.
    void SetVelocity(const glm::vec3& pVelocity);
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& pVelocity);

    bool IsKinematic() const { return mKinematic; }
    // Switching back to dynamic starts the body at rest.
    void SetKinematic(bool pKinematic);

    bool GetUseGravity() const { return mUseGravity; }
    void SetUseGravity(bool pUseGravity);

    // Keeps the body upright: physics never turns it; its rotation is whatever its transform says.
    bool GetFreezeRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(bool pFreeze);

    float GetDrag() const { return mDrag; }
    void SetDrag(float pDrag);
    float GetAngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float pDrag);

    // A body that never falls asleep (soldiers steered by velocity want this); off by default.
    bool GetNeverSleep() const { return mNeverSleep; }
    void SetNeverSleep(bool pNeverSleep);

    void AddForce(const glm::vec3& pForce, ForceMode pMode = ForceMode::Force);
    // A push away from pCentre that falls off linearly to nothing at pRadius (measured to the body's
    // centre of mass); pUpwardsModifier moves the centre down by that much, lifting the push.
    void AddExplosionForce(float pForce, const glm::vec3& pCentre, float pRadius, float pUpwardsModifier = 0.0f,
                           ForceMode pMode = ForceMode::Force);

    void WakeUp();
    // Puts the body to sleep: it stays where it is, ignoring gravity, until something disturbs it
    // (a contact with an awake body, WakeUp, a velocity or a force).
    void Sleep();
    bool IsSleeping() const;

    // The body's position in the world (its transform's position once synced).
    glm::vec3 GetPosition() const;

    // True while the body takes part in the simulation.
    bool IsInWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BodyBuilder;
    friend class PhysicsWorld;
    friend class PhysicsSlots;
    int mSlot = -1;  // in the physics world's table while registered
    float mMass = 1.0f;
    bool mKinematic = false;
    bool mUseGravity = true;
    bool mFreezeRotation = false;
    bool mNeverSleep = false;
    bool mWantsSleep = false;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    glm::vec3 mPendingVelocity{0.0f};
    glm::vec3 mPendingAngularVelocity{0.0f};
    glm::vec3 mPendingImpulse{0.0f};  // impulses and forces asked for before the body exists
    glm::vec3 mPendingForce{0.0f};
};

}  // namespace eng
