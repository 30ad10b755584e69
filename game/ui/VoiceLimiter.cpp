/*
 * Decides whether a sound may start from its type's last start and the end times of its voices; a
 * refusal changes neither.
 */
#include "game/ui/VoiceLimiter.h"

#include <algorithm>

namespace game {

bool VoiceLimiter::TryStart(SoundType pType, double pNow, float pLength) {
    const int index = static_cast<int>(pType);
    if (index < 0 || index >= SOUND_TYPE_COUNT || IsNeeded(pType)) return true;
    Slot& slot = mSlots[static_cast<size_t>(index)];
    if (pNow - slot.LastStart < MIN_GAP) return false;
    // With ends 1.0, 1.2 and 1.5, a half-second clip at 1.1 takes the first voice, and another at
    // 1.15 finds none free.
    auto free = std::find_if(slot.Ends.begin(), slot.Ends.end(), [pNow](double pEnd) { return pEnd <= pNow; });
    if (free == slot.Ends.end()) return false;
    *free = pNow + pLength;
    slot.LastStart = pNow;
    return true;
}

void VoiceLimiter::Clear() { mSlots = {}; }

}  // namespace game
