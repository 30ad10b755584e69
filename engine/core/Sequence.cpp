/*
 * Builds a timeline of tweens and callbacks in a shared TweenCore, which Create hands to the
 * TweenPlayer. Append and Join both go through Insert, differing only in the start time they pass.
 * The setters forward to a Tween made on the same core.
 */
#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TweenPlayer.h"

namespace eng {

Sequence Sequence::Create() {
    Sequence s;
    s.mCore = std::make_shared<TweenCore>();
    s.mCore->IsSequence = true;
    TweenPlayer::Add(s.mCore);
    return s;
}

Sequence& Sequence::Insert(float pAt, const Tween& pTween) {
    const auto& child = pTween.Core();
    if (!mCore || !child || child == mCore) return *this;
    child->Owned = true;
    if (!mCore->Target) mCore->Target = child->Target;
    mCore->Steps.push_back({pAt, child, {}, false});
    // The child's own delay counts towards the length. Append 1 s, then Join 2 s: both start at 0,
    // Duration becomes 2, and the next Append starts at 2.
    mCore->Duration = std::max(mCore->Duration, pAt + child->Delay + child->Duration);
    mLastStart = pAt;
    return *this;
}

Sequence& Sequence::Append(const Tween& pTween) {
    if (!mCore) return *this;
    return Insert(mCore->Duration, pTween);
}

Sequence& Sequence::Join(const Tween& pTween) { return Insert(mLastStart, pTween); }

Sequence& Sequence::AppendInterval(float pSeconds) {
    if (mCore) mCore->Duration += std::max(0.0f, pSeconds);
    return *this;
}

// Leaves mLastStart alone, so a Join after a callback still lines up with the last tween inserted.
Sequence& Sequence::AppendCallback(std::function<void()> pCallback) {
    if (mCore) mCore->Steps.push_back({mCore->Duration, nullptr, std::move(pCallback), false});
    return *this;
}

Sequence& Sequence::SetDelay(float pSeconds) {
    AsTween().SetDelay(pSeconds);
    return *this;
}
Sequence& Sequence::SetTarget(const Object& pTarget) {
    AsTween().SetTarget(pTarget);
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> pCallback) {
    AsTween().OnComplete(std::move(pCallback));
    return *this;
}
Sequence& Sequence::SetIgnoreTimeScale(bool pIgnore) {
    AsTween().SetIgnoreTimeScale(pIgnore);
    return *this;
}

}  // namespace eng
