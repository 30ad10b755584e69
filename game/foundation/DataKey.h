#pragma once
#include <string>

namespace game {

// Settings keys; a member is stored under its own name.
enum class DataKey { ToggleSound = 0, ToggleVibrate = 1 };

inline std::string ToString(DataKey pKey) {
    switch (pKey) {
        case DataKey::ToggleSound: return "ToggleSound";
        case DataKey::ToggleVibrate: return "ToggleVibrate";
    }
    return std::to_string(static_cast<int>(pKey));
}

}  // namespace game
