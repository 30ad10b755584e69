#pragma once
#include <cstddef>

#include "game/foundation/BaseState.h"
#include "game/foundation/StateTimers.h"

namespace game {

// A state that runs on TIMERS countdowns of its own: they exist from its first entry, stop on
// every exit and go with the state. An override of EnterState calls this one first.
template <typename T, size_t TIMERS>
class TimedState : public BaseState<T> {
public:
    void EnterState(T* pMaster) override {
        BaseState<T>::EnterState(pMaster);
        mTimers.Create();
    }
    void ExitState(const StateClass* pLastState) override {
        BaseState<T>::ExitState(pLastState);
        mTimers.CancelAll();
    }

protected:
    StateTimers mTimers{TIMERS};
};

}  // namespace game
