#include "game/foundation/TimerUnit.h"

#include <utility>

namespace game {

void TimerUnit::StartTimer(Callback pDelDone, float pSeconds, int pCount, bool pIgnoreTimeScale, bool pAutoDestroy) {
    mDelDone = std::move(pDelDone);
    ++mCallbackSerial;
    mTotalTime = pSeconds;
    mCount = pCount;
    mIgnoreTimeScale = pIgnoreTimeScale;
    mAutoDestroy = pAutoDestroy;
    if (pSeconds <= 0.0f) {
        Done();
        return;
    }
    mStarted = true;
    mTimeCounter = pSeconds;
}

void TimerUnit::CancelTimer() {
    mStarted = false;
    mDelDone = nullptr;
    ++mCallbackSerial;
    mTotalTime = 0.0f;
    mTimeCounter = -1.0f;
}

void TimerUnit::Destroy() {
    mStarted = false;
    mDestroyed = true;
}

void TimerUnit::Update(float pDeltaTime, float pUnscaledDeltaTime) {
    if (!mStarted || mTimeCounter <= 0.0f) return;
    mTimeCounter -= mIgnoreTimeScale ? pUnscaledDeltaTime : pDeltaTime;
    if (mTimeCounter <= 0.0f) Done();
}

void TimerUnit::Done() {
    // The callback may restart or cancel this very unit, which replaces mDelDone while it runs, so
    // it runs moved out into a local. Unless it was replaced meanwhile it goes back for the next
    // period; moving allocates nothing.
    Callback call = std::move(mDelDone);
    mDelDone = nullptr;
    const unsigned serial = mCallbackSerial;
    mStarted = false;
    if (call) call();
    if (serial == mCallbackSerial) mDelDone = std::move(call);
    mCount -= 1;
    if (mCount > 0) {
        mStarted = true;
        mTimeCounter = mTotalTime;
    } else if (mAutoDestroy) {
        mStarted = false;
        mDestroyed = true;
    }
}

}  // namespace game
