/*
 * Computes avatar motion as plain functions of the input, with no memory between frames, so the
 * same input gives the same pose. The state name picks a formula, and an unknown name falls
 * through to the idle motion. Running and attacking follow the normalised time; winning and idling
 * follow the game clock, shifted by the avatar's phase.
 */
#include "render/AvatarPose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

// Floor rather than truncation, so negative times wrap as well: -0.25 gives 0.75.
float Frac(double v) { return static_cast<float>(v - std::floor(v)); }
// Eases from 0 to 1 with no slope at either end, so joined segments meet without a jerk. The
// bounds a and b must differ.
float Smooth(float a, float b, float t) {
    const float x = glm::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

}  // namespace

float PhaseOf(std::uint64_t pSeed) {
    // The multiplication overflows on purpose and wraps, spreading neighbouring seeds apart; seed
    // 0 gives phase 0.
    std::uint64_t x = pSeed * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    return static_cast<float>(x % 1000) / 1000.0f;
}

float WeaponSwingDegrees(const PoseInput& p) {
    const float t = p.NormalizedTime;
    if (p.State == "TriggerAttack") {
        // Wind up, strike through, come back: a readable swing at any attack speed.
        const float clamped = glm::clamp(t, 0.0f, 1.0f);
        // The three pieces share their end angles, -75 at 0.35 and 85 at 0.6, so the weapon does
        // not jump between them.
        if (clamped < 0.35f) return -75.0f * Smooth(0.0f, 0.35f, clamped);
        if (clamped < 0.6f) return glm::mix(-75.0f, 85.0f, Smooth(0.35f, 0.6f, clamped));
        return glm::mix(85.0f, 0.0f, Smooth(0.6f, 1.0f, clamped));
    }
    if (p.State == "TriggerRun") return 25.0f * std::sin(glm::two_pi<float>() * Frac(t));
    if (p.State == "TriggerWin") return -120.0f + 20.0f * std::sin(static_cast<float>(p.Time) * 9.0f + p.Phase * 6.3f);
    return 4.0f * std::sin(static_cast<float>(p.Time) * 2.0f + p.Phase * 6.3f);
}

glm::mat4 BodyPose(const PoseInput& p) {
    glm::mat4 m(1.0f);
    const float wave = glm::two_pi<float>();
    if (p.State == "TriggerRun") {
        const float cycle = Frac(p.NormalizedTime);
        // The absolute value gives two bounces per cycle, one for each step, while the sideways
        // roll swings once.
        const float bob = 0.07f * std::fabs(std::sin(wave * cycle));
        m = glm::translate(m, glm::vec3(0, bob, 0));
        m = glm::rotate(m, glm::radians(4.0f * std::sin(wave * cycle)), Z);
        m = glm::rotate(m, glm::radians(10.0f), X);  // leaning into the run
    } else if (p.State == "TriggerAttack") {
        const float t = glm::clamp(p.NormalizedTime, 0.0f, 1.0f);
        // Rises from 0 to 1 and returns to 0, peaking at 0.45, midway between the two bounds.
        const float lunge = std::sin(glm::pi<float>() * Smooth(0.2f, 0.7f, t));
        m = glm::translate(m, glm::vec3(0, 0, 0.08f * lunge));
        m = glm::rotate(m, glm::radians(14.0f * lunge), X);
    } else if (p.State == "TriggerWin") {
        const float hop = Frac(p.Time * 1.6 + p.Phase);
        m = glm::translate(m, glm::vec3(0, 0.35f * std::sin(glm::pi<float>() * hop), 0));
        m = glm::rotate(m, glm::radians(10.0f * std::sin(wave * hop)), Y);
    } else {
        const float breath = std::sin(static_cast<float>(p.Time) * 2.4f + p.Phase * wave);
        // The body narrows slightly as it grows taller, so its volume stays nearly the same.
        m = glm::scale(m, glm::vec3(1.0f - 0.01f * breath, 1.0f + 0.025f * breath, 1.0f - 0.01f * breath));
    }
    return m;
}

glm::mat4 WeaponPose(const PoseInput& p) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(WeaponSwingDegrees(p)), X);
}

}  // namespace render
