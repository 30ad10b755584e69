#pragma once
#include <array>
#include <string_view>

namespace game {

// The names double as the avatar controllers' trigger and state names.
enum class SoldierACTrigger { TriggerIdle = 0, TriggerRun = 1, TriggerAttack = 2, TriggerWin = 3 };

inline constexpr std::array<std::string_view, 4> SOLDIER_AC_TRIGGER_NAMES{"TriggerIdle", "TriggerRun", "TriggerAttack",
                                                                          "TriggerWin"};

inline std::string_view TriggerName(SoldierACTrigger pTrigger) {
    return SOLDIER_AC_TRIGGER_NAMES[static_cast<size_t>(pTrigger)];
}

}  // namespace game
