#pragma once
#include <functional>

#include "engine/core/Tween.h"

namespace eng {

// Tweens and callbacks played one after another (Append) or together (Join, Insert).
// A tween put into a sequence is played by it, no longer on its own.
class Sequence {
public:
    // A new, empty sequence that plays from the next frame.
    static Sequence Create();

    Sequence& Append(const Tween& pTween);
    Sequence& Join(const Tween& pTween);
    Sequence& Insert(float pAt, const Tween& pTween);
    Sequence& AppendInterval(float pSeconds);
    Sequence& AppendCallback(std::function<void()> pCallback);
    Sequence& SetDelay(float pSeconds);
    Sequence& SetTarget(const Object& pTarget);
    Sequence& OnComplete(std::function<void()> pCallback);
    Sequence& SetIgnoreTimeScale(bool pIgnore = true);

    void Kill(bool pComplete = false) { AsTween().Kill(pComplete); }
    bool IsActive() const { return AsTween().IsActive(); }
    float Duration() const { return mCore ? mCore->Duration : 0.0f; }
    Tween AsTween() const { return Tween(mCore); }

private:
    std::shared_ptr<TweenCore> mCore;
    float mLastStart = 0.0f;
};

}  // namespace eng
