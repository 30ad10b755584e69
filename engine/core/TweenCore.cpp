#include "engine/core/TweenCore.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float FOREVER = 1e9f;
}  // namespace

bool TweenCore::Goto(float pTime) {
    if (Killed || Complete) return true;
    if (TargetGone()) {
        Killed = true;
        return true;
    }
    const float t = pTime - Delay;
    if (t < 0.0f) return false;
    if (!Started) {
        Started = true;
        if (OnStart) OnStart();
    }
    if (IsSequence) {
        // Once the sequence is over every child is driven past its end, so none is left a
        // rounding error short of its final value and completion.
        const bool finishing = t >= Duration;
        for (size_t i = 0; i < Steps.size(); ++i) {
            Step& s = Steps[i];
            if (t < s.At && !finishing) continue;
            if (s.Child) {
                s.Child->Goto(finishing ? FOREVER : t - s.At);
            } else if (!s.Fired) {
                s.Fired = true;
                if (s.Callback) s.Callback();
            }
            if (Killed) return true;
        }
    } else if (Apply) {
        const float p = Duration <= 0.0f ? 1.0f : std::min(1.0f, t / Duration);
        Apply(EaseEvaluate(EaseKind, p));
    }
    if (Killed) return true;
    if (t >= Duration && !TargetGone()) {
        Complete = true;
        if (OnComplete) {
            auto done = std::move(OnComplete);
            done();
        }
        return true;
    }
    return TargetGone();
}

}  // namespace eng
