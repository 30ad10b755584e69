/*
 * Keeps one static list of tween cores and advances them by scaled or unscaled time. Add stamps
 * the current frame, Update plays cores from earlier frames through Goto, and finished, killed or
 * sequence-owned cores leave the list at the end of that pass.
 */
#include "engine/core/TweenPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

std::vector<std::shared_ptr<TweenCore>>& Playing() {
    static std::vector<std::shared_ptr<TweenCore>> sPlaying;
    return sPlaying;
}

}  // namespace

void TweenPlayer::Add(const std::shared_ptr<TweenCore>& pCore) {
    pCore->CreatedFrame = Time::FrameCount();
    Playing().push_back(pCore);
}

void TweenPlayer::Remove(const std::shared_ptr<TweenCore>& pCore) { std::erase(Playing(), pCore); }

void TweenPlayer::Update(float pDelta, float pUnscaledDelta) {
    auto& playing = Playing();
    // A tween made during this frame (in Update, or in a callback of this pass) is first played next
    // frame, so its start value is read after this frame's moves.
    const std::int64_t frame = Time::FrameCount();
    // Callbacks run by Goto may add tweens and reallocate the list, so the loop goes by index and
    // holds its own reference to the core.
    for (size_t i = 0; i < playing.size(); ++i) {
        std::shared_ptr<TweenCore> t = playing[i];
        if (t->Owned || t->Killed || t->Complete || t->CreatedFrame == frame) continue;
        t->Elapsed += t->IgnoreTimeScale ? pUnscaledDelta : pDelta;
        t->Goto(t->Elapsed);
    }
    std::erase_if(playing, [](const std::shared_ptr<TweenCore>& t) { return t->Owned || t->Killed || t->Complete; });
}

int TweenPlayer::KillTarget(const Object& pTarget, bool pComplete) {
    int n = 0;
    for (size_t i = 0; i < Playing().size(); ++i) {
        std::shared_ptr<TweenCore> t = Playing()[i];
        // Children of a sequence are skipped and not counted; they stop because their sequence no
        // longer drives them.
        if (t->Owned || t->Killed || t->Complete || t->Target != pTarget.Block()) continue;
        ++n;
        if (pComplete)
            t->Goto(1e9f);
        // The core stays listed until the next Update erases it, so the indexes here hold.
        t->Killed = true;
    }
    return n;
}

size_t TweenPlayer::ActiveCount() {
    return static_cast<size_t>(std::count_if(Playing().begin(), Playing().end(), [](const auto& t) {
        return !t->Owned && !t->Killed && !t->Complete && !t->TargetGone();
    }));
}

void TweenPlayer::Reset() { Playing().clear(); }

}  // namespace eng
