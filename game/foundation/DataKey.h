#pragma once
#include <string>

namespace game {

// Settings and first-run keys; a member is stored under its own name. LevelWon: a level has been
// won on this install, so the player knows how to play (the swipe hint stays away). Language: the
// player's language ("zh", "en", "ja"; empty: the device's). TextSize: the text size in percent.
// SafeColours: the enemy shown in orange instead of red, apart from the blue army in every colour
// vision.
enum class DataKey { ToggleSound = 0, ToggleVibrate = 1, LevelWon = 2, Language = 3, TextSize = 4, SafeColours = 5 };

inline std::string ToString(DataKey pKey) {
    switch (pKey) {
        case DataKey::ToggleSound: return "ToggleSound";
        case DataKey::ToggleVibrate: return "ToggleVibrate";
        case DataKey::LevelWon: return "LevelWon";
        case DataKey::Language: return "Language";
        case DataKey::TextSize: return "TextSize";
        case DataKey::SafeColours: return "SafeColours";
    }
    return std::to_string(static_cast<int>(pKey));
}

}  // namespace game
