#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Ref.h"

namespace eng {

// The state of one tween or sequence; handles (Tween, Sequence) share it with the player.
struct TweenCore {
    std::shared_ptr<RefBlock> Target;  // the tween stops silently once this object is destroyed
    float Duration = 0.0f;
    float Delay = 0.0f;
    Ease EaseKind = DEFAULT_EASE;
    bool IgnoreTimeScale = false;
    float Elapsed = 0.0f;
    bool Started = false;
    bool Complete = false;
    bool Killed = false;
    bool Owned = false;  // part of a sequence, driven by it rather than by the player
    std::int64_t CreatedFrame = 0;  // played from the frame after this one

    std::function<void()> OnStart;       // captures the start values
    std::function<void(float)> Apply;    // eased progress 0..1
    std::function<void()> OnComplete;

    struct Step {
        float At = 0.0f;
        std::shared_ptr<TweenCore> Child;  // or
        std::function<void()> Callback;
        bool Fired = false;
    };
    bool IsSequence = false;
    std::vector<Step> Steps;

    bool TargetGone() const { return Target && !Target->Alive; }
    // Moves to local time pTime (delay included); true once finished or killed.
    bool Goto(float pTime);
};

}  // namespace eng
