#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace eng {

class Collider;
class Component;
class Rigidbody;

// The Bullet world, one per run. It registers itself with the Runtime the first time it is used
// (any collider or rigid body does) and starts empty again on Runtime::Reset.
//
// Each fixed step, after the components' FixedUpdate: bodies are made or rebuilt for colliders and
// rigid bodies that changed, kinematic bodies and static colliders take their transforms, the world
// steps once by 0.02 s, dynamic bodies write their transforms, and then the contact and trigger
// events of the step are delivered, in the order of the pairs' collider ids (lower id first), to the
// components of both objects. A handler may destroy or switch off anything; every delivery re-checks
// both sides first.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr int LAYER_COUNT = 32;

    static PhysicsWorld& Instance();

    // Whether colliders on layers a and b meet (both ways). Every pair meets by default.
    void SetLayerCollision(int pLayerA, int pLayerB, bool pCollide);
    bool GetLayerCollision(int pLayerA, int pLayerB) const;

    glm::vec3 GetGravity() const;
    void SetGravity(const glm::vec3& pGravity);

    // Bodies with frozen rotation stand on a large level box (the ground) without contacts: the
    // world holds them up and slows their sliding itself, much as a contact would, for far less.
    // Their contact events with it stay as they were. On by default; kept over OnReset.
    void SetFlatGround(bool pOn);
    bool FlatGroundOn() const;

    // Collision objects in the Bullet world (bodies, static colliders and triggers).
    int BodyCount() const;
    // Pairs of colliders touching after the last step (contacts, not triggers).
    int ContactCount() const;
    // Rows of the world's collider table, in use or freed; a freed row is the next collider's.
    int ColliderSlotCount() const;

    void FixedStep(float pFixedDelta) override;
    void OnReset() override;
    // A component switched on hears OnTriggerEnter for every trigger pair its object is in.
    void ComponentSwitchedOn(Component& pComponent) override;

    struct Impl;

private:
    friend class PhysicsSlots;
    PhysicsWorld();
    ~PhysicsWorld() override;
    static bool LayersInRange(int pLayerA, int pLayerB, const char* pCaller);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace eng
