// Bullet's inline box code, emitted here for the resizable box, trips GCC's flow analysis; the
// warning is placed in Bullet's headers, so this comes before the first of them.
// clang has no such warning and would warn about the unknown name instead.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/BulletLayout.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/CrowdDispatcher.h"
#include "engine/physics/CrowdWorld.h"
#include "engine/physics/FrozenRotationSolver.h"
#include "engine/physics/ManifoldPrefetch.h"

namespace eng {
namespace {

// What a Bullet object's user pointer points at.
constexpr int KIND_COLLIDER = 1;
constexpr int KIND_BODY = 2;

// Six solver passes, the usual default of phone engines, instead of Bullet's ten: a crowd of 2,000
// soldiers pressing into each other steps about a fifth faster and settles just as well.
constexpr int SOLVER_ITERATIONS = 6;

// What a contact pair needs of a collider, kept on the Bullet object of a collider that has one
// to itself: its id, and whether it is a trigger in the lowest bit.
int ContactKey(const Collider& pCollider) { return pCollider.PhysicsId() * 2 + (pCollider.IsTrigger() ? 1 : 0); }

int LayerGroup(int pLayer) { return static_cast<int>(1u << static_cast<unsigned>(pLayer & 31)); }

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

bool IsTriggerObject(const btCollisionObject* pObject) {
    return (pObject->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

btTransform Pose(const glm::vec3& pPosition, const glm::quat& pRotation) {
    return btTransform(ToBt(pRotation), ToBt(pPosition));
}

bool Moved(const glm::vec3& pA, const glm::vec3& pB) {
    const glm::vec3 d = glm::abs(pA - pB);
    return d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f;
}
bool Turned(const glm::quat& pA, const glm::quat& pB) { return std::fabs(glm::dot(pA, pB)) < 1.0f - 1e-6f; }

glm::vec3 AbsScale(const Transform& pTransform) { return glm::abs(pTransform.GetLossyScale()); }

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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pA, btBroadphaseProxy* pB) const {
    if ((pA->m_collisionFilterGroup & pB->m_collisionFilterMask) == 0) return false;
    if ((pB->m_collisionFilterGroup & pA->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(pA->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pB->m_clientObject);
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    const bool ta = IsTriggerObject(a);
    const bool tb = IsTriggerObject(b);
    return ta != tb && (a->getUserIndex3() == 1 || b->getUserIndex3() == 1);
}

BulletWorld::BulletWorld() {
    for (auto& m : Masks) m = 0xffffffffu;
    Create();
}

void BulletWorld::Create() {
    Config = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<CrowdDispatcher>(Config.get());
    CapsuleOnBox.General = Config->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    BoxUnderCapsule.General = Config->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
    Dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &CapsuleOnBox);
    Dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &BoxUnderCapsule);
    // A crowd on a ground: a grid over the ground finds its pairs for less than a tree.
    Broadphase = std::make_unique<GridBroadphase>();
    // Soldiers never turn: their groups are solved without the angular half of every row.
    Solver = std::make_unique<FrozenRotationSolver>();
    World = std::make_unique<CrowdWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(), Config.get());
    World->getPairCache()->setOverlapFilterCallback(&Filter);
    World->setGravity(ToBt(Gravity));
    World->getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    LetStillThingsSleep();
}

// Bullet refreshes the bounds of every object each step unless told otherwise; here only awake
// ones are, and whatever moves a sleeping or static object refreshes its bounds itself (the
// standalone and resize paths, WakeMoved and Rigidbody::Sleep).
void BulletWorld::LetStillThingsSleep() { World->setForceUpdateAllAabbs(false); }

void BulletWorld::TakeSlot(Collider& pCollider) {
    pCollider.mSlot = Take(ColliderSlots, FreeColliderSlots);
    At(pCollider) = ColliderSlot{};
    At(pCollider).Owner = &pCollider;
}

void BulletWorld::TakeSlot(Rigidbody& pBody) {
    pBody.mSlot = Take(BodySlots, FreeBodySlots);
    BodySlot& slot = At(pBody);
    std::vector<Collider*> parts = std::move(slot.Parts);  // keeps its room for the next body
    slot = BodySlot{};
    slot.Parts = std::move(parts);
    slot.Parts.clear();
    slot.Owner = &pBody;
}

void BulletWorld::FreeSlot(Collider& pCollider) {
    At(pCollider).Owner = nullptr;
    FreeColliderSlots.push_back(pCollider.mSlot);
    pCollider.mSlot = -1;
}

void BulletWorld::FreeSlot(Rigidbody& pBody) {
    At(pBody).Owner = nullptr;
    FreeBodySlots.push_back(pBody.mSlot);
    pBody.mSlot = -1;
}

void BulletWorld::MarkCollidersBelow(Rigidbody& pBody) {
    Below.clear();
    pBody.GetGameObject().AppendComponentsInChildren(Below);
    for (Collider* c : Below) MarkCollider(*c);
}

// ---- building ----

void BulletWorld::DetachStandalone(Collider& pCollider) {
    if (At(pCollider).Object) {
        World->removeCollisionObject(At(pCollider).Object);
        delete At(pCollider).Object;
        At(pCollider).Object = nullptr;
        std::erase_if(Standalone, [&](const StandaloneRecord& r) { return r.Owner == &pCollider; });
    }
    if (!At(pCollider).PartOf) {
        delete At(pCollider).Shape;
        At(pCollider).Shape = nullptr;
    }
}

// Takes the body out of Bullet, keeping what it was doing for the next build.
void BulletWorld::DetachBody(Rigidbody& pBody) {
    if (At(pBody).VelocityStaged) ApplyStagedVelocity(At(pBody));
    if (btRigidBody* body = At(pBody).Body) {
        // Judged by the Bullet body: the component may have been switched to kinematic or back
        // already, and a body leaving kinematic keeps nothing of its last move.
        if (!body->isKinematicObject()) {
            pBody.mPendingVelocity = ToGlm(body->getLinearVelocity());
            pBody.mPendingAngularVelocity = ToGlm(body->getAngularVelocity());
            if (!body->isActive()) pBody.mWantsSleep = true;
        }
        World->removeRigidBody(body);
        delete body;
        At(pBody).Body = nullptr;
        std::erase_if(Simulated, [&](const SyncRecord& r) { return r.Owner == &pBody; });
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

bool BulletWorld::Live(const Collider& pCollider) {
    return pCollider.mSlot >= 0 && At(pCollider).EnabledInWorld && pCollider.IsActiveAndEnabled();
}

// The collider's shape at its present scale, with the size it was built at.
void BulletWorld::MakeShape(Collider& pCollider) {
    ColliderSlot& slot = At(pCollider);
    slot.ShapeScale = AbsScale(pCollider.GetTransform());
    const ColliderShape shape = pCollider.ShapeAt(slot.ShapeScale);
    slot.Shape = MakeBulletShape(shape);
    slot.ShapeHalfHeight = shape.HalfHeight();
}

void BulletWorld::BuildStandalone(Collider& pCollider) {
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
    std::erase(Resized, &pCollider);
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
    object->setUserPointer(&pCollider);
    object->setUserIndex2(KIND_COLLIDER);
    object->setUserIndex3(rb ? 1 : 0);
    object->setUserIndex(ContactKey(pCollider));
    At(pCollider).Layer = pCollider.GetGameObject().GetLayer();
    World->addCollisionObject(object, LayerGroup(At(pCollider).Layer), Mask(At(pCollider).Layer));
    World->updateSingleAabb(object);  // with the contact margin, as a step gives an awake object
    At(pCollider).Object = object;
    Standalone.push_back({&pCollider, &At(pCollider), &pCollider.GetGameObject(), object});
}

btTransform BulletWorld::StandalonePose(const Collider& pCollider) const {
    const Transform& t = pCollider.GetTransform();
    const glm::quat rot = t.GetRotation();
    return Pose(t.GetPosition() + rot * (pCollider.GetCenter() * t.GetLossyScale()), rot);
}

// Placement of a part in its body's object frame.
void BulletWorld::PartPose(const Rigidbody& pBody, const Collider& pPart, glm::vec3& pOffset, glm::quat& pRotation) {
    const Transform& bt = pBody.GetTransform();
    const Transform& ct = pPart.GetTransform();
    const glm::quat inv = glm::conjugate(bt.GetRotation());
    const glm::vec3 centre = ct.GetPosition() + ct.GetRotation() * (pPart.GetCenter() * ct.GetLossyScale());
    pOffset = inv * (centre - bt.GetPosition());
    pRotation = inv * ct.GetRotation();
}

btTransform BulletWorld::BodyPose(const Rigidbody& pBody) const {
    const Transform& t = pBody.GetTransform();
    return BodyPose(At(pBody), t.GetPosition(), t.GetRotation());
}

btTransform BulletWorld::BodyPose(const BodySlot& pSlot, const glm::vec3& pPosition, const glm::quat& pRotation) {
    return Pose(pPosition + pRotation * pSlot.PartOffset, pRotation * pSlot.PartRotation);
}

// A root's world pose is its own position and rotation, read without building its world matrix
// (a pass over every body would otherwise build each one, and the game builds it again later).
void BulletWorld::WorldPose(const Transform& pTransform, glm::vec3& pPosition, glm::quat& pRotation) {
    if (pTransform.GetParent()) {
        pPosition = pTransform.GetPosition();
        pRotation = pTransform.GetRotation();
        return;
    }
    pPosition = pTransform.GetLocalPosition();
    pRotation = pTransform.GetLocalRotation();
}

float BulletWorld::BodyMass(const Rigidbody& pBody) const {
    return pBody.mKinematic ? 0.0f : std::max(pBody.mMass, 1e-4f);
}

void BulletWorld::UpdateMassProps(Rigidbody& pBody) {
    btRigidBody* body = At(pBody).Body;
    if (!body || pBody.mKinematic) return;
    const float mass = BodyMass(pBody);
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    ApplyFactors(pBody);
}

void BulletWorld::ApplyFactors(Rigidbody& pBody) {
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
        body->setGravity(ToBt(Gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    if (pBody.mNeverSleep)
        body->forceActivationState(DISABLE_DEACTIVATION);
    else if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
}

void BulletWorld::BuildBody(Rigidbody& pBody) {
    DetachBody(pBody);
    if (pBody.mSlot < 0 || !At(pBody).EnabledInWorld || !pBody.IsActiveAndEnabled()) return;
    std::vector<Collider*>& parts = PartsWork;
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
        std::erase(Resized, c);  // the new shape already has its size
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
    body->setUserPointer(&pBody);
    body->setUserIndex2(KIND_BODY);
    body->setUserIndex3(1);
    // A body of several parts says which one touched in each contact point.
    body->setUserIndex(parts.size() == 1 ? ContactKey(*parts.front()) : -1);
    if (pBody.mKinematic) MakeKinematic(*body);
    ApplyFactors(pBody);
    At(pBody).Layer = pBody.GetGameObject().GetLayer();
    World->addRigidBody(body, LayerGroup(At(pBody).Layer), Mask(At(pBody).Layer));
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
    World->updateSingleAabb(body);  // with the contact margin, as a step gives an awake body
    Simulated.push_back({&pBody, body, &At(pBody), &pBody.GetGameObject(), pBody.mKinematic, pBody.mFreezeRotation});
}

// A kinematic body may sleep: one that stays put for Bullet's sleeping time is no longer
// integrated or given fresh bounds, and the sync wakes it when it writes a new pose. Its velocity
// comes out the same as if it had stayed awake: Bullet derives it from the pose of its last awake
// step, which is the pose it rested at.
void BulletWorld::MakeKinematic(btRigidBody& pBody) {
    pBody.setCollisionFlags((pBody.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
    pBody.forceActivationState(ACTIVE_TAG);
}

// A pose written from outside: an awake body gets its bounds in the step, a sleeping one now.
void BulletWorld::WakeMoved(btRigidBody& pBody, bool pWake) {
    if (pWake) pBody.activate(true);
    if (!pBody.isActive()) World->updateSingleAabb(&pBody);
}

void BulletWorld::RefreshBounds(btRigidBody& pBody) { World->updateSingleAabb(&pBody); }

void BulletWorld::ApplyStagedVelocity(BodySlot& pSlot) {
    pSlot.VelocityStaged = false;
    pSlot.Body->setLinearVelocity(ToBt(pSlot.StagedVelocity));
    if (pSlot.StagedVelocity != glm::vec3(0.0f)) pSlot.Body->activate(true);
}

void BulletWorld::MarkBody(Rigidbody& pBody) {
    if (pBody.mSlot < 0 || At(pBody).Dirty) return;
    At(pBody).Dirty = true;
    DirtyBodies.push_back(&pBody);
}

void BulletWorld::MarkCollider(Collider& pCollider) {
    if (pCollider.mSlot < 0 || At(pCollider).Dirty) return;
    At(pCollider).Dirty = true;
    DirtyColliders.push_back(&pCollider);
}

void BulletWorld::TakeApartBodyOf(Collider& pPart) {
    if (Rigidbody* body = At(pPart).PartOf) {
        DetachBody(*body);
        MarkBody(*body);
    }
}

// In place when the shape allows it; a rebuild otherwise.
void BulletWorld::Resize(Collider& pCollider) {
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
        if (At(pCollider).Object) World->updateSingleAabb(At(pCollider).Object);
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
    World->updateSingleAabb(rb);
    // Awake while it changes, so a kinematic body growing into a sleeping one wakes it.
    rb->activate(true);
}

void BulletWorld::ProcessDirty() {
    if (!DirtyColliders.empty()) {
        std::vector<Collider*>& list = CollidersWork;
        list.swap(DirtyColliders);
        std::sort(list.begin(), list.end(), [](Collider* a, Collider* b) { return a->PhysicsId() < b->PhysicsId(); });
        for (Collider* c : list) {
            At(*c).Dirty = false;
            BuildStandalone(*c);
        }
        list.clear();
    }
    if (!DirtyBodies.empty()) {
        std::vector<Rigidbody*>& list = BodiesWork;
        list.swap(DirtyBodies);
        std::sort(list.begin(), list.end(),
                  [](Rigidbody* a, Rigidbody* b) { return a->GetInstanceId() < b->GetInstanceId(); });
        for (Rigidbody* b : list) {
            At(*b).Dirty = false;
            BuildBody(*b);
        }
        list.clear();
    }
    if (!Resized.empty()) {
        std::vector<Collider*>& list = ResizedWork;
        list.swap(Resized);
        for (Collider* c : list) Resize(*c);
        list.clear();
        if (!DirtyColliders.empty() || !DirtyBodies.empty()) ProcessDirty();
    }
}

// ---- syncing ----

void BulletWorld::Refilter(btCollisionObject* pObject, int pLayer) {
    if (auto* rb = btRigidBody::upcast(pObject)) {
        World->removeRigidBody(rb);
        World->addRigidBody(rb, LayerGroup(pLayer), Mask(pLayer));
    } else {
        World->removeCollisionObject(pObject);
        World->addCollisionObject(pObject, LayerGroup(pLayer), Mask(pLayer));
    }
    World->updateSingleAabb(pObject);
}

// A big battle's records do not stay in the cache from one step to the next: the sync asks for
// them some bodies ahead. Inlined by force: a call that only prefetches counts as doing nothing
// to the compiler, which drops it.
namespace {
[[gnu::always_inline]] inline void FetchAhead(const std::vector<BulletWorld::SyncRecord>& pRecords, size_t pIndex) {
    if (pIndex + 8 >= pRecords.size()) return;
    const BulletWorld::SyncRecord& ahead = pRecords[pIndex + 8];
    // The Bullet body's poses and its sleeping state.
    bullet_layout::Fetch(ahead.Body, bullet_layout::POSES);
    bullet_layout::Fetch(ahead.Body, bullet_layout::SLEEP_STATE);
    bullet_layout::Fetch(ahead.Body, bullet_layout::VELOCITIES);
    PrefetchLines(ahead.Slot, 2);
    // The object's layer and its transform.
    PrefetchLines(ahead.Object, 2);
    PrefetchLines(&ahead.Object->GetTransform(), 4);
}
// A moving standalone object (an arrow) is posed and given new bounds: its collider, object and
// Bullet object, then its shape and grid entry.
[[gnu::always_inline]] inline void FetchAhead(const std::vector<BulletWorld::StandaloneRecord>& pRecords, size_t pIndex) {
    if (pIndex + 4 < pRecords.size()) {
        const BulletWorld::StandaloneRecord& ahead = pRecords[pIndex + 4];
        PrefetchLines(ahead.Owner, 2);
        PrefetchLines(ahead.Slot, 2);
        PrefetchLines(ahead.Object, 2);
        PrefetchLines(&ahead.Object->GetTransform(), 4);
        bullet_layout::Fetch(ahead.Bullet, bullet_layout::WHOLE_OBJECT);
    }
    if (pIndex + 2 < pRecords.size()) {
        const btCollisionObject* ahead = pRecords[pIndex + 2].Bullet;
        PrefetchLines(ahead->getCollisionShape(), 2);
        PrefetchLines(ahead->getBroadphaseHandle(), 2);
    }
}
}  // namespace

// Only what changed is written: a world scale is read again only after some scale or parent
// was set, and a kinematic body that stayed put keeps the pose it has.
void BulletWorld::SyncIn() {
    const bool scalesMayDiffer = Transform::ScaleEpoch() != SyncedScaleEpoch;
    SyncedScaleEpoch = Transform::ScaleEpoch();
    const size_t simulated = Simulated.size();
    for (size_t i = 0; i < simulated; ++i) {
        FetchAhead(Simulated, i);
        const SyncRecord& r = Simulated[i];
        BodySlot& slot = *r.Slot;
        btRigidBody* body = r.Body;
        if (slot.VelocityStaged) ApplyStagedVelocity(slot);
        const int layer = r.Object->GetLayer();
        if (layer != slot.Layer) {
            slot.Layer = layer;
            Refilter(body, layer);
        }
        if (scalesMayDiffer)
            for (Collider* c : slot.Parts)
                if (Moved(AbsScale(c->GetTransform()), At(*c).ShapeScale)) Resized.push_back(c);
        const Transform& t = r.Object->GetTransform();
        glm::vec3 pos;
        glm::quat rot;
        WorldPose(t, pos, rot);
        if (r.Kinematic) {
            if (pos == slot.LastPosition && rot == slot.LastRotation) continue;
            body->setWorldTransform(BodyPose(slot, pos, rot));
            WakeMoved(*body, true);
            slot.LastPosition = pos;
            slot.LastRotation = rot;
            continue;
        }
        const bool moved = Moved(pos, slot.LastPosition);
        const bool turned = Turned(rot, slot.LastRotation);
        if (!moved && !turned) continue;
        btTransform pose = body->getWorldTransform();
        const btTransform wanted = BodyPose(slot, pos, rot);
        if (moved) pose.setOrigin(wanted.getOrigin());
        pose.setRotation(wanted.getRotation());
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        WakeMoved(*body, moved);
        slot.LastPosition = pos;
        slot.LastRotation = rot;
    }
    for (size_t i = 0; i < Standalone.size(); ++i) {
        FetchAhead(Standalone, i);
        const StandaloneRecord& r = Standalone[i];
        Collider* c = r.Owner;
        ColliderSlot& slot = *r.Slot;
        btCollisionObject* object = r.Bullet;
        const int layer = r.Object->GetLayer();
        if (layer != slot.Layer) {
            slot.Layer = layer;
            Refilter(object, layer);
        }
        const Transform& t = c->GetTransform();
        if (scalesMayDiffer && Moved(AbsScale(t), slot.ShapeScale)) Resized.push_back(c);
        const glm::vec3 pos = t.GetPosition();
        const glm::quat rot = t.GetRotation();
        if (!Moved(pos, slot.LastPosition) && !Turned(rot, slot.LastRotation)) continue;
        object->setWorldTransform(StandalonePose(*c));
        World->updateSingleAabb(object);
        slot.LastPosition = pos;
        slot.LastRotation = rot;
    }
    if (!Resized.empty()) ProcessDirty();
}

void BulletWorld::SyncOut() {
    const size_t simulated = Simulated.size();
    for (size_t i = 0; i < simulated; ++i) {
        FetchAhead(Simulated, i);
        const SyncRecord& r = Simulated[i];
        if (r.Kinematic) continue;
        BodySlot& slot = *r.Slot;
        btRigidBody* body = r.Body;
        if (!body->isActive()) continue;
        const btTransform& pose = body->getWorldTransform();
        Transform& t = r.Object->GetTransform();
        // A root's world pose is the one it is given, so it is not worked out again here; the
        // game's next read of it does that once.
        const bool root = t.GetParent() == nullptr;
        // A body kept upright never turns: its rotation is not read back.
        glm::quat rot;
        if (!r.FreezeRotation)
            rot = ToGlm(pose.getRotation()) * glm::conjugate(slot.PartRotation);
        else
            rot = root ? t.GetLocalRotation() : t.GetRotation();
        const glm::vec3 pos = ToGlm(pose.getOrigin()) - rot * slot.PartOffset;
        t.SetPosition(pos);
        if (!r.FreezeRotation) t.SetRotation(rot);
        if (root) {
            slot.LastPosition = t.GetLocalPosition();
            slot.LastRotation = t.GetLocalRotation();
        } else {
            slot.LastPosition = t.GetPosition();
            slot.LastRotation = t.GetRotation();
        }
    }
}

// ---- contacts ----

Collider* BulletWorld::ColliderOf(const btCollisionObject* pObject, int pIndex) {
    if (pObject->getUserIndex2() == KIND_COLLIDER) return static_cast<Collider*>(pObject->getUserPointer());
    if (pObject->getUserIndex2() != KIND_BODY) return nullptr;
    const auto* body = static_cast<const Rigidbody*>(pObject->getUserPointer());
    if (At(*body).Parts.empty()) return nullptr;
    if (At(*body).Parts.size() == 1 || pIndex < 0 || pIndex >= static_cast<int>(At(*body).Parts.size()))
        return At(*body).Parts.front();
    return At(*body).Parts[static_cast<size_t>(pIndex)];
}

void BulletWorld::AddPair(ContactTracker& pPairs, const btCollisionObject* pA, const btCollisionObject* pB, Collider* pCa,
                          Collider* pCb) {
    if (pCa && pCb) AddPair(pPairs, pA, pB, ContactKey(*pCa), ContactKey(*pCb));
}

void BulletWorld::AddPair(ContactTracker& pPairs, const btCollisionObject* pA, const btCollisionObject* pB, int pKeyA,
                          int pKeyB) {
    if (pKeyA == pKeyB) return;
    const bool ta = (pKeyA & 1) != 0;
    const bool tb = (pKeyB & 1) != 0;
    if (ta || tb) {
        if (ta && tb) return;
        if (pA->getUserIndex3() != 1 && pB->getUserIndex3() != 1) return;
        pPairs.AddTrigger(pKeyA >> 1, pKeyB >> 1);
        return;
    }
    // Kinematic and static things touching each other report nothing.
    if (pA->isStaticOrKinematicObject() && pB->isStaticOrKinematicObject()) return;
    pPairs.AddContact(pKeyA >> 1, pKeyB >> 1);
}

// The manifolds lie all over the heap and each leads to two objects: they are asked for ahead.
namespace {
[[gnu::always_inline]] inline void FetchManifoldAhead(btPersistentManifold* const* pManifolds, int pIndex, int pCount) {
    if (pIndex + 8 < pCount) PrefetchManifoldTail(pManifolds[pIndex + 8]);
    if (pIndex + 4 < pCount) {
        const btPersistentManifold* m = pManifolds[pIndex + 4];
        bullet_layout::Fetch(m->getBody0(), bullet_layout::PAIR_FIELDS);
        bullet_layout::Fetch(m->getBody1(), bullet_layout::PAIR_FIELDS);
    }
}
}  // namespace

void BulletWorld::CollectPairs(ContactTracker& pPairs) {
    pPairs.BeginStep();
    const int count = Dispatcher->getNumManifolds();
    btPersistentManifold* const* manifolds = Dispatcher->getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        FetchManifoldAhead(manifolds, i, count);
        const btPersistentManifold* m = Dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Both carry their one collider's key: nothing else needs reading.
        if (a->getUserIndex() >= 0 && b->getUserIndex() >= 0) {
            AddPair(pPairs, a, b, a->getUserIndex(), b->getUserIndex());
            continue;
        }
        const bool compound = a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound();
        if (!compound) {
            AddPair(pPairs, a, b, ColliderOf(a, -1), ColliderOf(b, -1));
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            AddPair(pPairs, a, b, ColliderOf(a, pt.m_index0), ColliderOf(b, pt.m_index1));
        }
    }
    pPairs.EndStep();
}

void BulletWorld::Clear() {
    for (BodySlot& slot : BodySlots)
        if (slot.Owner) DetachBody(*slot.Owner);
    for (ColliderSlot& slot : ColliderSlots)
        if (slot.Owner) DetachStandalone(*slot.Owner);
    for (BodySlot& slot : BodySlots)
        if (slot.Owner) slot.Owner->mSlot = -1;
    for (ColliderSlot& slot : ColliderSlots)
        if (slot.Owner) slot.Owner->mSlot = -1;
    BodySlots.clear();
    ColliderSlots.clear();
    FreeBodySlots.clear();
    FreeColliderSlots.clear();
    DirtyColliders.clear();
    DirtyBodies.clear();
    Resized.clear();
    Standalone.clear();
    Simulated.clear();
    World.reset();
    Solver.reset();
    Broadphase.reset();
    Dispatcher.reset();
    Config.reset();
    Create();
}

}  // namespace eng
