#pragma once
#include <glm/glm.hpp>

namespace eng {
class Rigidbody;
}

namespace game {

// The velocities soldiers choose during the physics step's pass over the components, handed to
// their bodies in one pass of their own when that pass is over. Handed over one by one, each waits
// on a body the previous physics step pushed out of the cache; in a short loop the waits overlap.
//
// Within the components' pass nothing reads a soldier's body, and only a soldier leaving the field
// can change another's (its death may end the battle and give every soldier new orders): such a
// path hands over what is held first (Flush). So every body gets the same writes in the same order
// as if each had been made on the spot.
class VelocityBatch {
public:
    // Registers the hand-over with the engine once; safe to call often.
    static void Install();
    // pBody's velocity for this step: held during the components' pass, set at once otherwise.
    static void Set(eng::Rigidbody& pBody, const glm::vec3& pVelocity);
    // Hands every held velocity to its body, in the order they were set.
    static void Flush();
};

}  // namespace game
