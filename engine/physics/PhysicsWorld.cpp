#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

using EventKind = ContactTracker::Kind;

}  // namespace

struct PhysicsWorld::Impl final : ContactTracker::Receiver {
    BulletWorld Bullet;
    std::unordered_map<int, Collider*> ById;  // registered colliders by id, for the events
    ContactTracker Pairs{*this};
    int NextId = 0;

    Collider* Lookup(int pId) const {
        const auto found = ById.find(pId);
        return found == ById.end() ? nullptr : found->second;
    }

    // The component lists of the deliveries under way, one per nesting level (a handler may free a
    // collider, which delivers its events at once); kept, so a busy step allocates nothing. Held
    // by the world, which outlives every collider.
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> ScratchPool;
    size_t SendDepth = 0;

    std::vector<Ref<Component>>& ComponentScratch(size_t pDepth) {
        while (ScratchPool.size() <= pDepth) ScratchPool.push_back(std::make_unique<std::vector<Ref<Component>>>());
        return *ScratchPool[pDepth];
    }

    void Send(EventKind pKind, Collider& pReceiver, Collider& pOther, const Component* pOnly) {
        if (pReceiver.IsDestroyed() || !pReceiver.GetGameObject().IsActiveInHierarchy()) return;
        const bool begins = pKind == EventKind::ContactBegin || pKind == EventKind::TriggerEnter;
        if (begins && (pOther.IsDestroyed() || !pOther.IsActiveAndEnabled() || !pReceiver.IsEnabled())) return;
        Ref<GameObject> objects[2] = {Ref<GameObject>(&pReceiver.GetGameObject()), nullptr};
        if (Rigidbody* rb = pReceiver.GetAttachedRigidbody(); rb && &rb->GetGameObject() != objects[0].Raw())
            objects[1] = Ref<GameObject>(&rb->GetGameObject());
        Ref<Collider> other(&pOther);
        const bool otherGone = pOther.IsDestroyed();
        struct Depth {
            size_t& Level;
            explicit Depth(size_t& pLevel) : Level(pLevel) { ++Level; }
            ~Depth() { --Level; }
        } depth(SendDepth);
        std::vector<Ref<Component>>& components = ComponentScratch(SendDepth - 1);
        for (const Ref<GameObject>& o : objects) {
            GameObject* object = o.Get();
            if (!object || !object->IsActiveInHierarchy()) continue;
            components.clear();
            for (const auto& c : object->Components()) components.emplace_back(c.get());
            for (const Ref<Component>& rc : components) {
                Component* c = rc.Get();
                if (!c || !c->IsActiveAndEnabled() || (pOnly && c != pOnly)) continue;
                // A handler may have destroyed the other side meanwhile; its memory lasts until the
                // end of the frame, but a begin is no longer true then.
                if (begins && !otherGone && !other) return;
                switch (pKind) {
                    case EventKind::ContactBegin: c->OnCollisionEnter(pOther); break;
                    case EventKind::ContactEnd: c->OnCollisionExit(pOther); break;
                    case EventKind::TriggerEnter: c->OnTriggerEnter(pOther); break;
                    case EventKind::TriggerExit: c->OnTriggerExit(pOther); break;
                }
            }
        }
    }

    // Side A hears of B, then B of A.
    void Receive(const ContactTracker::Event& pEvent) override {
        const Component* only = pEvent.Only.Raw();
        // A null raw pointer means the event is for both sides' components in general; a set one
        // whose Ref is false means the single component it was meant for is gone.
        if (only && !pEvent.Only) return;
        Collider* a = Lookup(pEvent.A);
        if (!a) return;
        Collider* b = Lookup(pEvent.B);
        if (!b) return;
        Send(pEvent.What, *a, *b, only);
        // Outside the step (end-of-frame freeing) a handler may unregister either side.
        a = Lookup(pEvent.A);
        b = Lookup(pEvent.B);
        if (a && b) Send(pEvent.What, *b, *a, only);
    }

    // Whether the events of this collider reach the components of pObject.
    static bool HeardOn(const Collider* pCollider, const GameObject& pObject) {
        if (!pCollider) return false;
        if (&pCollider->GetGameObject() == &pObject) return true;
        // A collider is also heard on the object of its body, matching the two objects Send goes
        // through.
        const Rigidbody* rb = pCollider->GetAttachedRigidbody();
        return rb && &rb->GetGameObject() == &pObject;
    }

    // A component switched on while its object already overlaps triggers hears each of them enter
    // now (with the next delivery): otherwise a trigger it was off for would never reach it until
    // the pair ended and began again.
    void CatchUp(Component& pComponent) {
        if (dynamic_cast<Collider*>(&pComponent)) return;  // a collider re-enters the world and begins afresh
        const GameObject& object = pComponent.GetGameObject();
        Pairs.CatchUp(pComponent, [&](int pId) { return HeardOn(Lookup(pId), object); });
    }

    void Clear() {
        Bullet.Clear();
        ById.clear();
        Pairs.Clear();
        // Ids start from 0 again, and since events go out by id, colliders made after a reset are
        // ordered as in a fresh run.
        NextId = 0;
    }
};

PhysicsWorld::PhysicsWorld() : EngineSystem(STAGE_PHYSICS), mImpl(std::make_unique<Impl>()) { Runtime::AddSystem(this); }
// Defined here, where Impl is complete, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: colliders may still be freed while static objects are torn down at exit.
    static PhysicsWorld* sWorld = new PhysicsWorld();
    return *sWorld;
}

// The layers are used as shift counts on a 32-bit mask, where 32 or more, or a negative count, is
// undefined; callers return early on false.
bool PhysicsWorld::LayersInRange(int pLayerA, int pLayerB, const char* pCaller) {
    const auto in = [](int pLayer) { return pLayer >= 0 && pLayer < LAYER_COUNT; };
    return ENG_EXPECT(in(pLayerA) && in(pLayerB), std::string(pCaller) + ": layers " + std::to_string(pLayerA) +
                                                      " and " + std::to_string(pLayerB) + " must be in 0..31");
}

void PhysicsWorld::SetLayerCollision(int pLayerA, int pLayerB, bool pCollide) {
    if (!LayersInRange(pLayerA, pLayerB, "PhysicsWorld::SetLayerCollision")) return;
    mImpl->Bullet.SetLayerCollision(pLayerA, pLayerB, pCollide);
}

bool PhysicsWorld::GetLayerCollision(int pLayerA, int pLayerB) const {
    if (!LayersInRange(pLayerA, pLayerB, "PhysicsWorld::GetLayerCollision")) return false;
    return mImpl->Bullet.LayersCollide(pLayerA, pLayerB);
}

glm::vec3 PhysicsWorld::GetGravity() const { return mImpl->Bullet.GetGravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& pGravity) { mImpl->Bullet.SetGravity(pGravity); }
void PhysicsWorld::SetFlatGround(bool pOn) { mImpl->Bullet.SetFlatGround(pOn); }
bool PhysicsWorld::FlatGroundOn() const { return mImpl->Bullet.FlatGroundOn(); }

int PhysicsWorld::BodyCount() const { return mImpl->Bullet.ObjectCount(); }
int PhysicsWorld::ContactCount() const { return mImpl->Pairs.ContactCount(); }
int PhysicsWorld::ColliderSlotCount() const { return mImpl->Bullet.Builder().ColliderSlotCount(); }

void PhysicsWorld::FixedStep(float pFixedDelta) {
    mImpl->Bullet.Step(pFixedDelta, mImpl->Pairs);
    mImpl->Pairs.Deliver();
}

void PhysicsWorld::OnReset() { mImpl->Clear(); }

void PhysicsWorld::ComponentSwitchedOn(Component& pComponent) { mImpl->CatchUp(pComponent); }

// ---- the world's side of colliders and bodies ----

int PhysicsSlots::NextColliderId() { return PhysicsWorld::Instance().mImpl->NextId++; }

void PhysicsSlots::Register(Collider& pCollider) {
    PhysicsWorld::Impl& w = *PhysicsWorld::Instance().mImpl;
    const bool fresh = pCollider.mSlot < 0;
    w.Bullet.Builder().Enter(pCollider);
    if (fresh) w.ById[pCollider.PhysicsId()] = &pCollider;
}

void PhysicsSlots::Remove(Collider& pCollider) {
    PhysicsWorld::Impl& w = *PhysicsWorld::Instance().mImpl;
    if (pCollider.mSlot < 0) return;
    w.Pairs.EndPairsOf(pCollider.PhysicsId());
    w.Bullet.Builder().Leave(pCollider);
}

// At the process's teardown the world forgets a leaving collider or body and does no more:
// its events would reach components and statics that may be gone already.
void PhysicsSlots::Unregister(Collider& pCollider) {
    PhysicsWorld::Impl& w = *PhysicsWorld::Instance().mImpl;
    if (pCollider.mSlot < 0) return;
    if (Runtime::TornDown()) {
        pCollider.mSlot = -1;
        return;
    }
    Remove(pCollider);
    // The collider is about to be freed: the events that name it go out now.
    w.Pairs.FlushEventsOf(pCollider.PhysicsId());
    w.ById.erase(pCollider.PhysicsId());
    w.Bullet.Builder().Forget(pCollider);
}

void PhysicsSlots::MarkDirty(Collider& pCollider) {
    BodyBuilder& builder = PhysicsWorld::Instance().mImpl->Bullet.Builder();
    if (pCollider.mSlot >= 0 && builder.InWorld(pCollider)) builder.MarkChanged(pCollider);
}

void PhysicsSlots::MarkResized(Collider& pCollider) {
    BodyBuilder& builder = PhysicsWorld::Instance().mImpl->Bullet.Builder();
    if (pCollider.mSlot >= 0 && builder.InWorld(pCollider)) builder.MarkResized(pCollider);
}

void PhysicsSlots::Register(Rigidbody& pBody) { PhysicsWorld::Instance().mImpl->Bullet.Builder().Enter(pBody); }

void PhysicsSlots::Remove(Rigidbody& pBody) {
    if (pBody.mSlot >= 0) PhysicsWorld::Instance().mImpl->Bullet.Builder().Leave(pBody);
}

void PhysicsSlots::Unregister(Rigidbody& pBody) {
    if (pBody.mSlot < 0) return;
    if (Runtime::TornDown()) {
        pBody.mSlot = -1;
        return;
    }
    Remove(pBody);
    PhysicsWorld::Instance().mImpl->Bullet.Builder().Forget(pBody);
}

void PhysicsSlots::MarkDirty(Rigidbody& pBody) {
    BodyBuilder& builder = PhysicsWorld::Instance().mImpl->Bullet.Builder();
    if (pBody.mSlot >= 0 && builder.InWorld(pBody)) builder.MarkChanged(pBody);
}

void PhysicsSlots::SleptWhereItIs(Rigidbody& pBody) {
    if (btRigidBody* body = BodyOf(pBody)) PhysicsWorld::Instance().mImpl->Bullet.Builder().RefreshBounds(*body);
}

btRigidBody* PhysicsSlots::BodyOf(const Rigidbody& pBody) {
    if (pBody.mSlot < 0) return nullptr;
    BodySlot& slot = PhysicsWorld::Instance().mImpl->Bullet.Builder().At(pBody);
    if (slot.VelocityStaged) BodyBuilder::ApplyStagedVelocity(slot);
    return slot.Body;
}

bool PhysicsSlots::StageVelocity(const Rigidbody& pBody, const glm::vec3& pVelocity) {
    if (pBody.mSlot < 0) return false;
    BodySlot& slot = PhysicsWorld::Instance().mImpl->Bullet.Builder().At(pBody);
    if (!slot.Body) return false;
    slot.StagedVelocity = pVelocity;
    slot.VelocityStaged = true;
    return true;
}

const glm::vec3* PhysicsSlots::StagedVelocity(const Rigidbody& pBody) {
    if (pBody.mSlot < 0) return nullptr;
    const BodySlot& slot = PhysicsWorld::Instance().mImpl->Bullet.Builder().At(pBody);
    return slot.VelocityStaged ? &slot.StagedVelocity : nullptr;
}

void PhysicsSlots::PartPlacement(const Rigidbody& pBody, glm::vec3& pOffset, glm::quat& pRotation) {
    pOffset = glm::vec3(0.0f);
    pRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (pBody.mSlot < 0) return;
    const BodySlot& slot = PhysicsWorld::Instance().mImpl->Bullet.Builder().At(pBody);
    pOffset = slot.PartOffset;
    pRotation = slot.PartRotation;
}

}  // namespace eng
