/*
 * Looks a sound type's name up by its number, so the table must keep the enum's order and grow
 * together with SOUND_TYPE_COUNT.
 */
#include "game/ui/SoundType.h"

#include <array>
#include <cstddef>

namespace game {

const char* SoundTypeName(SoundType pType) {
    static constexpr std::array<const char*, SOUND_TYPE_COUNT> NAMES{
        "Kick_Normal", "Kick_Door", "Enemy_Die", "Crumble_Wood", "Crumble_Pot", "Crumble_Wall", "Fall_Water",
        "Bomb_Explode", "Swipe", "Land", "Merge", "New_Block", "Fight", "Win", "Lose", "Click", "Music_Battle",
        "Friend_Die", "Arrow_Hit", "Stuck", "Music_Menu", "Base_Fall"};
    const int index = static_cast<int>(pType);
    // None is -1 and fails this check, as does a number past the last type.
    return index >= 0 && index < SOUND_TYPE_COUNT ? NAMES[static_cast<std::size_t>(index)] : "None";
}

}  // namespace game
