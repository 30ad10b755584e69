/*
 * Keeps a body's settings in plain members and reaches its live state through PhysicsSlots, whose
 * BodyOf gives the Bullet body or null. Settings that need the body built anew mark it dirty,
 * while drag goes straight to Bullet. With no Bullet body, velocities, forces and the wish to
 * sleep gather in the pending members, and the getters answer from those. Kinematic bodies ignore
 * velocities, forces and sleep requests.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody::Rigidbody() { PhysicsWorld::Instance(); }

// Repeats the Unregister of OnDestroy, so a body freed without that call still leaves the table; a
// second Unregister has to be harmless.
Rigidbody::~Rigidbody() { PhysicsSlots::Unregister(*this); }

bool Rigidbody::IsInWorld() const { return PhysicsSlots::BodyOf(*this) != nullptr; }

void Rigidbody::OnEnable() { PhysicsSlots::Register(*this); }
void Rigidbody::OnDisable() { PhysicsSlots::Remove(*this); }
void Rigidbody::OnDestroy() { PhysicsSlots::Unregister(*this); }

void Rigidbody::SetMass(float pMass) {
    // Clamped before the comparison, so asking for 0 twice marks the body dirty once at most.
    // Bullet treats a mass of 0 as a static body, which this floor rules out.
    pMass = std::max(pMass, 1e-4f);
    if (pMass == mMass) return;
    mMass = pMass;
    PhysicsSlots::MarkDirty(*this);
}

glm::vec3 Rigidbody::GetVelocity() const {
    // Read where it waits: handing it over here would cost the wait the staging saves.
    if (const glm::vec3* staged = PhysicsSlots::StagedVelocity(*this)) return *staged;
    // With nothing staged, Bullet's own velocity is the current one; the pending value counts only
    // while no body stands.
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    return body ? ToGlm(body->getLinearVelocity()) : mPendingVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& pVelocity) {
    // A true result means the world's record has taken the velocity. Otherwise it waits in
    // mPendingVelocity, and a nonzero one cancels an earlier Sleep.
    if (mKinematic || PhysicsSlots::StageVelocity(*this, pVelocity)) return;
    mPendingVelocity = pVelocity;
    if (pVelocity != glm::vec3(0.0f)) mWantsSleep = false;
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    return body ? ToGlm(body->getAngularVelocity()) : mPendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& pVelocity) {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (mKinematic) return;
    if (!body) {
        mPendingAngularVelocity = pVelocity;
        return;
    }
    body->setAngularVelocity(ToBt(pVelocity));
    // Bullet does not move a sleeping body, so a nonzero spin has to wake it; a zero one leaves it
    // asleep.
    if (pVelocity != glm::vec3(0.0f)) body->activate(true);
}

void Rigidbody::SetKinematic(bool pKinematic) {
    if (mKinematic == pKinematic) return;
    mKinematic = pKinematic;
    // A body made dynamic again starts at rest: Bullet would keep the speed of the last kinematic move.
    mPendingVelocity = mPendingAngularVelocity = glm::vec3(0.0f);
    PhysicsSlots::MarkDirty(*this);
}

void Rigidbody::SetUseGravity(bool pUseGravity) {
    if (mUseGravity == pUseGravity) return;
    mUseGravity = pUseGravity;
    PhysicsSlots::MarkDirty(*this);
}

void Rigidbody::SetFreezeRotation(bool pFreeze) {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (mFreezeRotation == pFreeze) return;
    mFreezeRotation = pFreeze;
    if (body && pFreeze) body->setAngularVelocity(btVector3(0, 0, 0));
    PhysicsSlots::MarkDirty(*this);
}

void Rigidbody::SetDrag(float pDrag) {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    mDrag = std::max(pDrag, 0.0f);
    // Bullet takes both dampings in one call, so the angular one is passed again unchanged. They
    // are capped only here: SetDrag(3) damps with 1, yet GetDrag still returns 3.
    if (body) body->setDamping(std::min(mDrag, 1.0f), std::min(mAngularDrag, 1.0f));
}

void Rigidbody::SetAngularDrag(float pDrag) {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    mAngularDrag = std::max(pDrag, 0.0f);
    if (body) body->setDamping(std::min(mDrag, 1.0f), std::min(mAngularDrag, 1.0f));
}

void Rigidbody::SetNeverSleep(bool pNeverSleep) {
    if (mNeverSleep == pNeverSleep) return;
    mNeverSleep = pNeverSleep;
    PhysicsSlots::MarkDirty(*this);
}

void Rigidbody::AddForce(const glm::vec3& pForce, ForceMode pMode) {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (mKinematic) return;
    glm::vec3 impulse{0.0f};
    glm::vec3 force{0.0f};
    switch (pMode) {
        case ForceMode::Force: force = pForce; break;
        // Multiplied by the mass to cancel Bullet's division by it: an acceleration of 2 on a mass
        // of 5 becomes a force of 10. VelocityChange does the same with an impulse.
        case ForceMode::Acceleration: force = pForce * mMass; break;
        case ForceMode::Impulse: impulse = pForce; break;
        case ForceMode::VelocityChange: impulse = pForce * mMass; break;
    }
    // Calls made before the body exists add up. Each was already converted with the mass of that
    // moment.
    if (!body) {
        mPendingForce += force;
        mPendingImpulse += impulse;
        mWantsSleep = false;
        return;
    }
    body->activate(true);
    if (force != glm::vec3(0.0f)) body->applyCentralForce(ToBt(force));
    if (impulse != glm::vec3(0.0f)) body->applyCentralImpulse(ToBt(impulse));
}

void Rigidbody::AddExplosionForce(float pForce, const glm::vec3& pCentre, float pRadius, float pUpwardsModifier,
                                  ForceMode pMode) {
    if (mKinematic) return;
    const glm::vec3 centre = pCentre - glm::vec3(0.0f, pUpwardsModifier, 0.0f);
    glm::vec3 away = GetPosition() - centre;
    const float distance = glm::length(away);
    // Beyond the radius nothing happens, not even a wake-up. A radius of 0 or less means no limit
    // and no falloff.
    if (pRadius > 0.0f && distance > pRadius) return;
    // With force 100, radius 10 and distance 4 the falloff is 0.6, so the push is 60.
    const float falloff = pRadius > 0.0f ? 1.0f - distance / pRadius : 1.0f;
    // A body right at the centre has no direction to be pushed in; it goes straight up, which also
    // avoids dividing by zero.
    away = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(away * (pForce * falloff), pMode);
}

void Rigidbody::WakeUp() {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    mWantsSleep = false;
    if (body && !mKinematic) body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (mKinematic || mNeverSleep) return;
    if (!body) {
        mWantsSleep = true;
        return;
    }
    // Speed left in place would carry the body on when it wakes. The state is then forced, as
    // Bullet's plain setter refuses some changes.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
    PhysicsSlots::SleptWhereItIs(*this);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (mKinematic) return false;
    return body ? !body->isActive() : mWantsSleep;
}

glm::vec3 Rigidbody::GetPosition() const {
    btRigidBody* body = PhysicsSlots::BodyOf(*this);
    if (!body) return GetTransform().GetPosition();
    const btTransform& pose = body->getWorldTransform();
    glm::vec3 offset;
    glm::quat rotation;
    PhysicsSlots::PartPlacement(*this, offset, rotation);
    // Undoes the part's placement inside the Bullet body, rotation first because the offset is
    // turned by it. For an unturned body with origin (0, 3, 0) and offset (0, 1, 0), the result is
    // (0, 2, 0). The conjugate serves as the inverse, which holds for unit quaternions.
    const glm::quat rot = ToGlm(pose.getRotation()) * glm::conjugate(rotation);
    return ToGlm(pose.getOrigin()) - rot * offset;
}

}  // namespace eng
