#pragma once
#include <array>

#include "game/ui/SoundType.h"

namespace game {

// Keeps one sound type from piling up when many of its events come at once (twenty hits landing
// in one frame): at most MAX_VOICES of a type sound together, and a type starts again only
// MIN_GAP seconds after its last start, since starts closer than that would be heard as one
// louder sound, and twenty of them as clipping; a crowd's sum has no headroom without it. So a
// one-shot of a crowd's type may play nothing. What the player must hear (IsNeeded) is never held
// back and does not count.
class VoiceLimiter {
public:
    static constexpr int MAX_VOICES = 3;
    static constexpr double MIN_GAP = 0.04;

    // The level's result, a button and the fight starting: one event each, never a crowd.
    static bool IsNeeded(SoundType pType) {
        return pType == SoundType::Win || pType == SoundType::Lose || pType == SoundType::Click ||
               pType == SoundType::Fight;
    }

    // Whether a clip of pType lasting pLength seconds may start at pNow; when it may, it counts
    // as sounding until pNow + pLength.
    bool TryStart(SoundType pType, double pNow, float pLength);
    void Clear();

private:
    struct Slot {
        std::array<double, MAX_VOICES> Ends{};
        double LastStart = -1e9;
    };
    std::array<Slot, SOUND_TYPE_COUNT> mSlots{};
};

}  // namespace game
