#pragma once
#include <cstdint>

namespace game {

// The first eight are the battle's own; the rest belong to this product's board, flow and panels.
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
    Swipe = 8,
    Land = 9,
    Merge = 10,  // one clip per grade, rising in pitch
    New_Block = 11,
    Fight = 12,
    Win = 13,
    Lose = 14,
    Click = 15,
    Music_Battle = 16,
    Friend_Die = 17,
    Arrow_Hit = 18,
    Stuck = 19,       // the board has no move left
    Music_Menu = 20,  // the title screen's own track
    Base_Fall = 21,   // our base brought down
};

inline constexpr int SOUND_TYPE_COUNT = 22;

// The enumerator's name ("Enemy_Die"), which is also the name of the type's clips.
const char* SoundTypeName(SoundType pType);

}  // namespace game
