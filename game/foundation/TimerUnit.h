#pragma once
#include <functional>

namespace game {

class TimerManager;

// One reusable countdown, owned by TimerManager. Holders keep the handle and restart the same unit
// again and again; restarting allocates nothing (a callback that fits std::function's small buffer,
// such as a lambda capturing one pointer, is stored in place).
class TimerUnit {
public:
    using Callback = std::function<void()>;

    bool IsRunning() const { return mStarted; }
    bool IsAvailable() const { return !mDestroyed; }

    // With pSeconds at or below 0 the unit completes inside this call.
    void StartTimer(Callback pDelDone, float pSeconds, int pCount = 1, bool pIgnoreTimeScale = false,
                    bool pAutoDestroy = false);
    // Idle again: no callback, mTotalTime 0, mTimeCounter -1; mCount and mDestroyed stay.
    void CancelTimer();
    // The new period applies from the next repetition.
    void ResetTimeDelta(float pSeconds) { mTotalTime = pSeconds; }
    // Available again as long as the service has not dropped the unit yet.
    void ReUse() { mDestroyed = false; }
    void Destroy();
    // One countdown step; called by the service only.
    void Update(float pDeltaTime, float pUnscaledDeltaTime);

    // Reads empty while its own callback runs (the running callback is held aside, so that a
    // restart from inside it can store a new one safely).
    Callback mDelDone;
    bool mStarted = false;
    bool mDestroyed = false;
    float mTotalTime = 0.0f;
    float mTimeCounter = -1.0f;
    int mCount = 0;
    bool mIgnoreTimeScale = false;
    bool mAutoDestroy = false;

private:
    friend class TimerManager;
    void Done();
    unsigned mCallbackSerial = 0;
    bool mDropping = false;  // bumped whenever StartTimer or CancelTimer replaces mDelDone
};

}  // namespace game
