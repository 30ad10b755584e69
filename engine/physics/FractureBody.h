#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Rigidbody;

enum class FractureSimulation {
    Mesh,      // the object itself is one body, sized from its box mesh
    MeshRoot,  // every child with a box mesh is its own body (a root of fragments)
};

// A piece that can collapse under physics. Until it is initialised it takes no part in physics;
// Initialise gives it (or its children, for a root) a box collider and a rigid body, asleep when
// mStartSleeping, so it stays in place until disturbed or woken.
class FractureBody : public Component {
public:
    // When false, the body initialises itself as it comes to life.
    bool mInitOnDemand = true;
    bool mStartSleeping = true;
    FractureSimulation mSimulation = FractureSimulation::Mesh;
    // Mass per unit of volume of the bodies made.
    float mDensity = 1.0f;

    void Awake() override;

    void Initialise();
    bool IsInitialised() const { return mInitialised; }
    // The rigid bodies this component made (one for a mesh, one per fragment for a root).
    std::vector<Rigidbody*> GetBodies() const;
    bool HasPhysicsBody() const { return !GetBodies().empty(); }

    void WakeUp();
    // Wakes every body and pushes it away from pCentre (an impulse falling off to nothing at pRadius).
    void Explode(float pForce, const glm::vec3& pCentre, float pRadius);

private:
    void AttachTo(class GameObject& pObject);
    bool mInitialised = false;
    std::vector<Ref<Rigidbody>> mBodies;
};

}  // namespace eng
