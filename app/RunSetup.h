#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

// What makes a run repeatable: the seed, the clock and the device it starts with, who plays and
// when it stops. The command line fills one, a replay reads and writes one, and a run session
// plays by one; an option added here is recorded and played back with the rest.
struct RunSetup {
    static constexpr std::uint64_t DEFAULT_SEED = 1;

    // A clock as --now and a replay's now line give it: YYYY-MM-DDTHH:MM:SS, a date that exists.
    static bool IsClockText(const std::string& pText) {
        return pText.size() > 10 && pText[10] == 'T' && eng::DateTime::Parse(pText).has_value();
    }

    std::uint64_t Seed = DEFAULT_SEED;
    std::string Now;      // YYYY-MM-DDTHH:MM:SS, empty for the machine's clock
    std::string BuildId;
    std::string Lang;     // system language; empty: from the environment
    bool Offline = false;
    double AdFill = -1.0;        // share of ad loads that succeed; < 0: the settings' value
    int Levels = 0;              // stop after this many ended levels; 0: no limit
    double MaxSimSeconds = 0.0;  // 0: no limit
    bool Window = false;         // played in the window: bots leave a shown ad to the player's close
    std::string Bot;             // "greedy" or "random"; a script plays instead when it has lines
    std::vector<std::string> ScriptLines;
};
