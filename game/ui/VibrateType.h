/*
 * Names three vibration strengths, numbered 0 to 2 in 32 bits.
 */
#pragma once
#include <cstdint>

namespace game {

enum class VibrateType : std::int32_t {
    Light = 0,
    Medium = 1,
    Heavy = 2,
};

}  // namespace game
