#pragma once
#include <cstdint>

namespace game {

// Counts the points of the frame after which soldiers may stand elsewhere: every physics step
// (bodies moved) and every frame's update (tweens moved). Search structures built from positions
// stay valid while the count is unchanged.
class BattleStepClock {
public:
    static std::uint64_t Epoch();
    // Registers the counting with the engine once; safe to call often.
    static void Install();
};

}  // namespace game
