#pragma once
#include <cstdint>

namespace game {

enum class SoundType : std::int32_t {
    None = -1,
    Kick_Normal = 0,
    Kick_Door = 1,
    Enemy_Die = 2,
    Crumble_Wood = 3,
    Crumble_Pot = 4,
    Crumble_Wall = 5,
    Fall_Water = 6,
    Bomb_Explode = 7,
};

}  // namespace game
