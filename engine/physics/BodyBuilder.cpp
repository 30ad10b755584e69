// Bullet's inline box code, emitted here for the resizable box, trips GCC's flow analysis; the
// warning is placed in Bullet's headers, so this comes before the first of them.
// clang has no such warning and would warn about the unknown name instead.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/physics/BodyBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/BulletUserData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PoseChange.h"
#include "engine/physics/PoseSync.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

using pose_change::AbsScale;
using pose_change::Pose;

btCollisionShape* MakeBulletShape(const ColliderShape& pShape) {
    switch (pShape.What) {
        case ColliderShape::Kind::Box: return new ResizableBox(ToBt(pShape.HalfExtents));
        case ColliderShape::Kind::Sphere: return new btSphereShape(pShape.Radius);
        case ColliderShape::Kind::Capsule: return new ResizableCapsule(pShape.Radius, pShape.HalfLine);
    }
    return new btSphereShape(pShape.Radius);
}

// In place, so contacts carry on; false when the shape must be built again.
bool ResizeBulletShape(btCollisionShape* pBullet, const ColliderShape& pShape) {
    switch (pShape.What) {
        case ColliderShape::Kind::Box:
            if (pBullet->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            static_cast<ResizableBox*>(pBullet)->Resize(ToBt(pShape.HalfExtents));
            return true;
        case ColliderShape::Kind::Sphere:
            if (pBullet->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
            static_cast<btSphereShape*>(pBullet)->setUnscaledRadius(pShape.Radius);
            return true;
        case ColliderShape::Kind::Capsule:
            if (pBullet->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
            static_cast<ResizableCapsule*>(pBullet)->Resize(pShape.Radius, pShape.HalfLine);
            return true;
    }
    return false;
}

template <typename Slot>
int Take(std::deque<Slot>& pSlots, std::vector<int>& pFree) {
    if (pFree.empty()) {
        pSlots.emplace_back();
        return static_cast<int>(pSlots.size()) - 1;
    }
    const int slot = pFree.back();
    pFree.pop_back();
    return slot;
}

}  // namespace

BodyBuilder::BodyBuilder(PoseSync& pSync, const PairFilter& pFilter) : mSync(pSync), mFilter(pFilter) {}

ColliderSlot& BodyBuilder::At(const Collider& pCollider) const { return mColliderSlots[static_cast<size_t>(pCollider.mSlot)]; }
BodySlot& BodyBuilder::At(const Rigidbody& pBody) const { return mBodySlots[static_cast<size_t>(pBody.mSlot)]; }

// ---- what colliders and bodies tell the world ----

void BodyBuilder::Enter(Collider& pCollider) {
    if (pCollider.mSlot < 0) TakeSlot(pCollider);
    At(pCollider).EnabledInWorld = true;
    MarkCollider(pCollider);
}

void BodyBuilder::Leave(Collider& pCollider) {
    At(pCollider).EnabledInWorld = false;
    TakeApartBodyOf(pCollider);
    DetachStandalone(pCollider);
    std::erase(mResized, &pCollider);
}

// Called after Leave, which took it off the resize list already.
void BodyBuilder::Forget(Collider& pCollider) {
    std::erase(mDirtyColliders, &pCollider);
    FreeSlot(pCollider);
}

void BodyBuilder::MarkChanged(Collider& pCollider) {
    TakeApartBodyOf(pCollider);
    MarkCollider(pCollider);
}

void BodyBuilder::MarkResized(Collider& pCollider) {
    if (std::find(mResized.begin(), mResized.end(), &pCollider) == mResized.end()) mResized.push_back(&pCollider);
}

void BodyBuilder::Enter(Rigidbody& pBody) {
    if (pBody.mSlot < 0) TakeSlot(pBody);
    At(pBody).EnabledInWorld = true;
    MarkBody(pBody);
    // Colliders below it stop being static (or become moving triggers).
    MarkCollidersBelow(pBody);
}

void BodyBuilder::Leave(Rigidbody& pBody) {
    At(pBody).EnabledInWorld = false;
    DetachBody(pBody);
    MarkCollidersBelow(pBody);
}

void BodyBuilder::Forget(Rigidbody& pBody) {
    std::erase(mDirtyBodies, &pBody);
    FreeSlot(pBody);
}

void BodyBuilder::MarkChanged(Rigidbody& pBody) { MarkBody(pBody); }

void BodyBuilder::SetGravity(const glm::vec3& pGravity) {
    mGravity = pGravity;
    for (const PoseSync::BodyRecord& r : mSync.Bodies()) ApplyFactors(*r.Owner);
}

void BodyBuilder::Refilter(btCollisionObject& pObject, int pLayer) {
    if (auto* rb = btRigidBody::upcast(&pObject)) {
        mWorld->removeRigidBody(rb);
        mWorld->addRigidBody(rb, mFilter.Group(pLayer), mFilter.Mask(pLayer));
    } else {
        mWorld->removeCollisionObject(&pObject);
        mWorld->addCollisionObject(&pObject, mFilter.Group(pLayer), mFilter.Mask(pLayer));
    }
    mWorld->updateSingleAabb(&pObject);
}

// ---- the table ----

void BodyBuilder::TakeSlot(Collider& pCollider) {
    pCollider.mSlot = Take(mColliderSlots, mFreeColliderSlots);
    At(pCollider) = ColliderSlot{};
    At(pCollider).Owner = &pCollider;
}

void BodyBuilder::TakeSlot(Rigidbody& pBody) {
    pBody.mSlot = Take(mBodySlots, mFreeBodySlots);
    BodySlot& slot = At(pBody);
    std::vector<Collider*> parts = std::move(slot.Parts);  // keeps its room for the next body
    slot = BodySlot{};
    slot.Parts = std::move(parts);
    slot.Parts.clear();
    slot.Owner = &pBody;
}

void BodyBuilder::FreeSlot(Collider& pCollider) {
    At(pCollider).Owner = nullptr;
    mFreeColliderSlots.push_back(pCollider.mSlot);
    pCollider.mSlot = -1;
}

void BodyBuilder::FreeSlot(Rigidbody& pBody) {
    At(pBody).Owner = nullptr;
    mFreeBodySlots.push_back(pBody.mSlot);
    pBody.mSlot = -1;
}

void BodyBuilder::MarkCollidersBelow(Rigidbody& pBody) {
    mBelow.clear();
    pBody.GetGameObject().AppendComponentsInChildren(mBelow);
    for (Collider* c : mBelow) MarkCollider(*c);
}

// ---- building ----

void BodyBuilder::DetachStandalone(Collider& pCollider) {
    if (At(pCollider).Object) {
        mWorld->removeCollisionObject(At(pCollider).Object);
        delete At(pCollider).Object;
        At(pCollider).Object = nullptr;
        mSync.Remove(pCollider);
    }
    if (!At(pCollider).PartOf) {
        delete At(pCollider).Shape;
        At(pCollider).Shape = nullptr;
    }
}

// Takes the body out of Bullet, keeping what it was doing for the next build.
void BodyBuilder::DetachBody(Rigidbody& pBody) {
    if (At(pBody).VelocityStaged) ApplyStagedVelocity(At(pBody));
    if (btRigidBody* body = At(pBody).Body) {
        // Judged by the Bullet body: the component may have been switched to kinematic or back
        // already, and a body leaving kinematic keeps nothing of its last move.
        if (!body->isKinematicObject()) {
            pBody.mPendingVelocity = ToGlm(body->getLinearVelocity());
            pBody.mPendingAngularVelocity = ToGlm(body->getAngularVelocity());
            if (!body->isActive()) pBody.mWantsSleep = true;
        }
        mWorld->removeRigidBody(body);
        delete body;
        At(pBody).Body = nullptr;
        mSync.Remove(pBody);
    }
    delete At(pBody).Compound;
    At(pBody).Compound = nullptr;
    for (Collider* c : At(pBody).Parts) {
        delete At(*c).Shape;
        At(*c).Shape = nullptr;
        At(*c).PartOf = nullptr;
        At(*c).ChildIndex = -1;
    }
    At(pBody).Parts.clear();
}

bool BodyBuilder::Live(const Collider& pCollider) const {
    return pCollider.mSlot >= 0 && At(pCollider).EnabledInWorld && pCollider.IsActiveAndEnabled();
}

// The collider's shape at its present scale, with the size it was built at.
void BodyBuilder::MakeShape(Collider& pCollider) {
    ColliderSlot& slot = At(pCollider);
    slot.ShapeScale = AbsScale(pCollider.GetTransform());
    const ColliderShape shape = pCollider.ShapeAt(slot.ShapeScale);
    slot.Shape = MakeBulletShape(shape);
    slot.ShapeHalfHeight = shape.HalfHeight();
}

void BodyBuilder::BuildStandalone(Collider& pCollider) {
    DetachStandalone(pCollider);
    if (!Live(pCollider)) return;
    Rigidbody* rb = pCollider.GetAttachedRigidbody();
    if (!pCollider.IsTrigger() && rb) {
        MarkBody(*rb);
        return;
    }
    if (At(pCollider).PartOf) return;  // still inside a body until that body is rebuilt
    Transform& t = pCollider.GetTransform();
    MakeShape(pCollider);
    std::erase(mResized, &pCollider);
    auto* object = new btCollisionObject();
    object->setCollisionShape(At(pCollider).Shape);
    At(pCollider).LastPosition = t.GetPosition();
    At(pCollider).LastRotation = t.GetRotation();
    object->setWorldTransform(StandalonePose(pCollider));
    int flags = object->getCollisionFlags();
    if (pCollider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    bullet_user_data::Set(*object, &pCollider, bullet_user_data::KIND_COLLIDER, bullet_user_data::ContactKey(pCollider),
                          rb != nullptr);
    At(pCollider).Layer = pCollider.GetGameObject().GetLayer();
    mWorld->addCollisionObject(object, mFilter.Group(At(pCollider).Layer), mFilter.Mask(At(pCollider).Layer));
    mWorld->updateSingleAabb(object);  // with the contact margin, as a step gives an awake object
    At(pCollider).Object = object;
    mSync.Add(PoseSync::StandaloneRecord{&pCollider, &At(pCollider), &pCollider.GetGameObject(), object});
}

btTransform BodyBuilder::StandalonePose(const Collider& pCollider) const {
    const Transform& t = pCollider.GetTransform();
    const glm::quat rot = t.GetRotation();
    return Pose(t.GetPosition() + rot * (pCollider.GetCenter() * t.GetLossyScale()), rot);
}

// Placement of a part in its body's object frame.
void BodyBuilder::PartPose(const Rigidbody& pBody, const Collider& pPart, glm::vec3& pOffset, glm::quat& pRotation) const {
    const Transform& bt = pBody.GetTransform();
    const Transform& ct = pPart.GetTransform();
    const glm::quat inv = glm::conjugate(bt.GetRotation());
    const glm::vec3 centre = ct.GetPosition() + ct.GetRotation() * (pPart.GetCenter() * ct.GetLossyScale());
    pOffset = inv * (centre - bt.GetPosition());
    pRotation = inv * ct.GetRotation();
}

btTransform BodyBuilder::BodyPose(const Rigidbody& pBody) const {
    const Transform& t = pBody.GetTransform();
    return BodyPose(At(pBody), t.GetPosition(), t.GetRotation());
}

btTransform BodyBuilder::BodyPose(const BodySlot& pSlot, const glm::vec3& pPosition, const glm::quat& pRotation) {
    return Pose(pPosition + pRotation * pSlot.PartOffset, pRotation * pSlot.PartRotation);
}

float BodyBuilder::BodyMass(const Rigidbody& pBody) const {
    return pBody.mKinematic ? 0.0f : std::max(pBody.mMass, 1e-4f);
}

void BodyBuilder::UpdateMassProps(Rigidbody& pBody) {
    btRigidBody* body = At(pBody).Body;
    if (!body || pBody.mKinematic) return;
    const float mass = BodyMass(pBody);
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    ApplyFactors(pBody);
}

void BodyBuilder::ApplyFactors(Rigidbody& pBody) {
    btRigidBody* body = At(pBody).Body;
    if (!body) return;
    body->setAngularFactor(pBody.mFreezeRotation ? 0.0f : 1.0f);
    // A body that never turns has no spin to keep: the solver's gyroscopic term is zero for it.
    if (pBody.mFreezeRotation)
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        body->setFlags(body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body->setDamping(std::clamp(pBody.mDrag, 0.0f, 1.0f), std::clamp(pBody.mAngularDrag, 0.0f, 1.0f));
    if (pBody.mKinematic) return;
    if (pBody.mUseGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(mGravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    if (pBody.mNeverSleep)
        body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
}

void BodyBuilder::BuildBody(Rigidbody& pBody) {
    DetachBody(pBody);
    if (pBody.mSlot < 0 || !At(pBody).EnabledInWorld || !pBody.IsActiveAndEnabled()) return;
    std::vector<Collider*>& parts = mPartsWork;
    parts.clear();
    pBody.GetGameObject().AppendComponentsInChildren(parts);
    std::erase_if(parts, [&](Collider* c) { return !Live(*c) || c->IsTrigger() || c->GetAttachedRigidbody() != &pBody; });
    if (parts.empty()) return;
    for (Collider* c : parts) DetachStandalone(*c);

    btCollisionShape* shape = nullptr;
    if (parts.size() == 1) {
        Collider& c = *parts.front();
        MakeShape(c);
        At(c).ChildIndex = 0;
        PartPose(pBody, c, At(pBody).PartOffset, At(pBody).PartRotation);
        shape = At(c).Shape;
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        At(pBody).PartOffset = glm::vec3(0.0f);
        At(pBody).PartRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (size_t i = 0; i < parts.size(); ++i) {
            Collider& c = *parts[i];
            MakeShape(c);
            At(c).ChildIndex = static_cast<int>(i);
            glm::vec3 offset;
            glm::quat rotation;
            PartPose(pBody, c, offset, rotation);
            compound->addChildShape(Pose(offset, rotation), At(c).Shape);
        }
        At(pBody).Compound = compound;
        shape = compound;
    }
    for (Collider* c : parts) {
        At(*c).PartOf = &pBody;
        std::erase(mResized, c);  // the new shape already has its size
    }
    At(pBody).Parts = parts;

    const float mass = BodyMass(pBody);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    const Transform& t = pBody.GetTransform();
    At(pBody).LastPosition = t.GetPosition();
    At(pBody).LastRotation = t.GetRotation();
    // No motion state: the sync reads and writes the body's pose itself, and Bullet then skips
    // copying every pose into one after each step. A kinematic body's move is set on the
    // body, from which Bullet takes its velocity as it would from a motion state.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = BodyPose(pBody);
    auto* body = new btRigidBody(info);
    At(pBody).Body = body;
    // A body of several parts says which one touched in each contact point.
    bullet_user_data::Set(*body, &pBody, bullet_user_data::KIND_BODY,
                          parts.size() == 1 ? bullet_user_data::ContactKey(*parts.front()) : -1, true);
    if (pBody.mKinematic) MakeKinematic(*body);
    ApplyFactors(pBody);
    At(pBody).Layer = pBody.GetGameObject().GetLayer();
    mWorld->addRigidBody(body, mFilter.Group(At(pBody).Layer), mFilter.Mask(At(pBody).Layer));
    if (!pBody.mKinematic) {
        body->setLinearVelocity(ToBt(pBody.mPendingVelocity));
        body->setAngularVelocity(ToBt(pBody.mFreezeRotation ? glm::vec3(0.0f) : pBody.mPendingAngularVelocity));
        if (pBody.mPendingImpulse != glm::vec3(0.0f)) body->applyCentralImpulse(ToBt(pBody.mPendingImpulse));
        if (pBody.mPendingForce != glm::vec3(0.0f)) body->applyCentralForce(ToBt(pBody.mPendingForce));
        if (pBody.mWantsSleep && !pBody.mNeverSleep) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->forceActivationState(ISLAND_SLEEPING);
        }
    }
    pBody.mPendingVelocity = pBody.mPendingAngularVelocity = glm::vec3(0.0f);
    pBody.mPendingImpulse = pBody.mPendingForce = glm::vec3(0.0f);
    pBody.mWantsSleep = false;
    mWorld->updateSingleAabb(body);  // with the contact margin, as a step gives an awake body
    mSync.Add(PoseSync::BodyRecord{&pBody, body, &At(pBody), &pBody.GetGameObject(), pBody.mKinematic, pBody.mFreezeRotation});
}

// A kinematic body may sleep: one that stays put for Bullet's sleeping time is no longer
// integrated or given fresh bounds, and the sync wakes it when it writes a new pose. Its velocity
// comes out the same as if it had stayed awake: Bullet derives it from the pose of its last awake
// step, which is the pose it rested at.
void BodyBuilder::MakeKinematic(btRigidBody& pBody) {
    pBody.setCollisionFlags((pBody.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
    pBody.forceActivationState(ACTIVE_TAG);
}

// A pose written from outside: an awake body gets its bounds in the step, a sleeping one now.
void BodyBuilder::WakeMoved(btRigidBody& pBody, bool pWake) {
    if (pWake) pBody.activate(true);
    if (!pBody.isActive()) mWorld->updateSingleAabb(&pBody);
}

void BodyBuilder::ApplyStagedVelocity(BodySlot& pSlot) {
    pSlot.VelocityStaged = false;
    pSlot.Body->setLinearVelocity(ToBt(pSlot.StagedVelocity));
    if (pSlot.StagedVelocity != glm::vec3(0.0f)) pSlot.Body->activate(true);
}

void BodyBuilder::MarkBody(Rigidbody& pBody) {
    if (pBody.mSlot < 0 || At(pBody).Dirty) return;
    At(pBody).Dirty = true;
    mDirtyBodies.push_back(&pBody);
}

void BodyBuilder::MarkCollider(Collider& pCollider) {
    if (pCollider.mSlot < 0 || At(pCollider).Dirty) return;
    At(pCollider).Dirty = true;
    mDirtyColliders.push_back(&pCollider);
}

void BodyBuilder::TakeApartBodyOf(Collider& pPart) {
    if (Rigidbody* body = At(pPart).PartOf) {
        DetachBody(*body);
        MarkBody(*body);
    }
}

// In place when the shape allows it; a rebuild otherwise.
void BodyBuilder::Resize(Collider& pCollider) {
    if (!At(pCollider).Shape) return;
    const glm::vec3 scale = AbsScale(pCollider.GetTransform());
    Rigidbody* body = At(pCollider).PartOf;
    const float oldHalf = At(pCollider).ShapeHalfHeight;
    const ColliderShape shape = pCollider.ShapeAt(scale);
    if (!ResizeBulletShape(At(pCollider).Shape, shape)) {
        if (body)
            MarkBody(*body);
        else
            MarkCollider(pCollider);
        return;
    }
    At(pCollider).ShapeScale = scale;
    At(pCollider).ShapeHalfHeight = shape.HalfHeight();
    if (!body) {
        if (At(pCollider).Object) mWorld->updateSingleAabb(At(pCollider).Object);
        return;
    }
    btRigidBody* rb = At(*body).Body;
    if (!rb) return;
    if (At(*body).Compound) {
        glm::vec3 offset;
        glm::quat rotation;
        PartPose(*body, pCollider, offset, rotation);
        static_cast<btCompoundShape*>(At(*body).Compound)->updateChildTransform(At(pCollider).ChildIndex, Pose(offset, rotation), true);
    } else {
        PartPose(*body, pCollider, At(*body).PartOffset, At(*body).PartRotation);
    }
    UpdateMassProps(*body);
    // The transform is current here (synced after the last step), so the body is placed from it
    // with the part's new offset. A shape that grew taller would sink into the ground: lift the
    // body by the growth.
    btTransform pose = At(*body).Compound ? rb->getWorldTransform() : BodyPose(*body);
    const float grow = shape.HalfHeight() - oldHalf;
    if (!body->mKinematic && grow > 0.0f) pose.getOrigin() += btVector3(0, grow, 0);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    mWorld->updateSingleAabb(rb);
    // Awake while it changes, so a kinematic body growing into a sleeping one wakes it.
    rb->activate(true);
}

void BodyBuilder::ProcessDirty() {
    if (!mDirtyColliders.empty()) {
        std::vector<Collider*>& list = mCollidersWork;
        list.swap(mDirtyColliders);
        std::sort(list.begin(), list.end(), [](Collider* a, Collider* b) { return a->PhysicsId() < b->PhysicsId(); });
        for (Collider* c : list) {
            At(*c).Dirty = false;
            BuildStandalone(*c);
        }
        list.clear();
    }
    if (!mDirtyBodies.empty()) {
        std::vector<Rigidbody*>& list = mBodiesWork;
        list.swap(mDirtyBodies);
        std::sort(list.begin(), list.end(),
                  [](Rigidbody* a, Rigidbody* b) { return a->GetInstanceId() < b->GetInstanceId(); });
        for (Rigidbody* b : list) {
            At(*b).Dirty = false;
            BuildBody(*b);
        }
        list.clear();
    }
    if (!mResized.empty()) {
        std::vector<Collider*>& list = mResizedWork;
        list.swap(mResized);
        for (Collider* c : list) Resize(*c);
        list.clear();
        if (!mDirtyColliders.empty() || !mDirtyBodies.empty()) ProcessDirty();
    }
}

void BodyBuilder::Clear() {
    for (BodySlot& slot : mBodySlots)
        if (slot.Owner) DetachBody(*slot.Owner);
    for (ColliderSlot& slot : mColliderSlots)
        if (slot.Owner) DetachStandalone(*slot.Owner);
    for (BodySlot& slot : mBodySlots)
        if (slot.Owner) slot.Owner->mSlot = -1;
    for (ColliderSlot& slot : mColliderSlots)
        if (slot.Owner) slot.Owner->mSlot = -1;
    mBodySlots.clear();
    mColliderSlots.clear();
    mFreeBodySlots.clear();
    mFreeColliderSlots.clear();
    mDirtyColliders.clear();
    mDirtyBodies.clear();
    mResized.clear();
    mSync.Clear();
}

}  // namespace eng
