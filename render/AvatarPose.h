#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace render {

// Procedural animation of an avatar from its controller's state: the state's short name
// ("TriggerRun"), its normalised time (which already runs at the controller's speed), the game
// clock and a per-avatar phase so that a crowd does not move in step.
struct PoseInput {
    std::string State;
    float NormalizedTime = 0.0f;
    double Time = 0.0;
    float Phase = 0.0f;  // 0..1
};

// The whole body's motion, in the animated object's own space (origin at the feet, +Z forward).
glm::mat4 BodyPose(const PoseInput& pInput);
// The held weapon's swing about its grip, in the weapon object's own space.
glm::mat4 WeaponPose(const PoseInput& pInput);
// The weapon's angle about its grip's X axis in degrees (negative: raised back), for BodyPose's
// strike and for tests.
float WeaponSwingDegrees(const PoseInput& pInput);

float PhaseOf(std::uint64_t pSeed);

}  // namespace render
