#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody::Rigidbody() { PhysicsWorld::Instance(); }

Rigidbody::~Rigidbody() {
    if (mRegistered) PhysicsWorld::Instance().Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().Register(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Instance().Remove(*this); }
void Rigidbody::OnDestroy() { PhysicsWorld::Instance().Unregister(*this); }

void Rigidbody::SetMass(float pMass) {
    pMass = std::max(pMass, 1e-4f);
    if (pMass == mMass) return;
    mMass = pMass;
    PhysicsWorld::Instance().MarkDirty(*this);
}

glm::vec3 Rigidbody::GetVelocity() const {
    return mBody ? ToGlm(mBody->getLinearVelocity()) : mPendingVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& pVelocity) {
    if (mKinematic) return;
    if (!mBody) {
        mPendingVelocity = pVelocity;
        if (pVelocity != glm::vec3(0.0f)) mWantsSleep = false;
        return;
    }
    mBody->setLinearVelocity(ToBt(pVelocity));
    if (pVelocity != glm::vec3(0.0f)) mBody->activate(true);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return mBody ? ToGlm(mBody->getAngularVelocity()) : mPendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& pVelocity) {
    if (mKinematic) return;
    if (!mBody) {
        mPendingAngularVelocity = pVelocity;
        return;
    }
    mBody->setAngularVelocity(ToBt(pVelocity));
    if (pVelocity != glm::vec3(0.0f)) mBody->activate(true);
}

void Rigidbody::SetKinematic(bool pKinematic) {
    if (mKinematic == pKinematic) return;
    mKinematic = pKinematic;
    // A body made dynamic again starts at rest: Bullet would keep the speed of the last kinematic move.
    mPendingVelocity = mPendingAngularVelocity = glm::vec3(0.0f);
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Rigidbody::SetUseGravity(bool pUseGravity) {
    if (mUseGravity == pUseGravity) return;
    mUseGravity = pUseGravity;
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Rigidbody::SetFreezeRotation(bool pFreeze) {
    if (mFreezeRotation == pFreeze) return;
    mFreezeRotation = pFreeze;
    if (mBody && pFreeze) mBody->setAngularVelocity(btVector3(0, 0, 0));
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Rigidbody::SetDrag(float pDrag) {
    mDrag = std::max(pDrag, 0.0f);
    if (mBody) mBody->setDamping(std::min(mDrag, 1.0f), std::min(mAngularDrag, 1.0f));
}

void Rigidbody::SetAngularDrag(float pDrag) {
    mAngularDrag = std::max(pDrag, 0.0f);
    if (mBody) mBody->setDamping(std::min(mDrag, 1.0f), std::min(mAngularDrag, 1.0f));
}

void Rigidbody::SetNeverSleep(bool pNeverSleep) {
    if (mNeverSleep == pNeverSleep) return;
    mNeverSleep = pNeverSleep;
    PhysicsWorld::Instance().MarkDirty(*this);
}

void Rigidbody::AddForce(const glm::vec3& pForce, ForceMode pMode) {
    if (mKinematic) return;
    glm::vec3 impulse{0.0f};
    glm::vec3 force{0.0f};
    switch (pMode) {
        case ForceMode::Force: force = pForce; break;
        case ForceMode::Acceleration: force = pForce * mMass; break;
        case ForceMode::Impulse: impulse = pForce; break;
        case ForceMode::VelocityChange: impulse = pForce * mMass; break;
    }
    if (!mBody) {
        mPendingForce += force;
        mPendingImpulse += impulse;
        mWantsSleep = false;
        return;
    }
    mBody->activate(true);
    if (force != glm::vec3(0.0f)) mBody->applyCentralForce(ToBt(force));
    if (impulse != glm::vec3(0.0f)) mBody->applyCentralImpulse(ToBt(impulse));
}

void Rigidbody::AddExplosionForce(float pForce, const glm::vec3& pCentre, float pRadius, float pUpwardsModifier,
                                  ForceMode pMode) {
    if (mKinematic) return;
    const glm::vec3 centre = pCentre - glm::vec3(0.0f, pUpwardsModifier, 0.0f);
    glm::vec3 away = GetPosition() - centre;
    const float distance = glm::length(away);
    if (pRadius > 0.0f && distance > pRadius) return;
    const float falloff = pRadius > 0.0f ? 1.0f - distance / pRadius : 1.0f;
    away = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(away * (pForce * falloff), pMode);
}

void Rigidbody::WakeUp() {
    mWantsSleep = false;
    if (mBody && !mKinematic) mBody->activate(true);
}

void Rigidbody::Sleep() {
    if (mKinematic || mNeverSleep) return;
    if (!mBody) {
        mWantsSleep = true;
        return;
    }
    mBody->setLinearVelocity(btVector3(0, 0, 0));
    mBody->setAngularVelocity(btVector3(0, 0, 0));
    mBody->forceActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    if (mKinematic) return false;
    return mBody ? !mBody->isActive() : mWantsSleep;
}

glm::vec3 Rigidbody::GetPosition() const {
    if (!mBody) return GetTransform().GetPosition();
    const btTransform& pose = mBody->getWorldTransform();
    const glm::quat rot = ToGlm(pose.getRotation()) * glm::conjugate(mPartRotation);
    return ToGlm(pose.getOrigin()) - rot * mPartOffset;
}

}  // namespace eng
