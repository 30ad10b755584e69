#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "game/foundation/TimerUnit.h"

namespace game {

// The countdowns of one state object: made on the state's first entry (in index order, which is
// the order the service runs them in), cancelled on every exit and given back when the state goes.
// The service owns the units and outlives the state, so a callback must never reach a freed state.
class StateTimers {
public:
    explicit StateTimers(size_t pCount) : mUnits(pCount) {}
    ~StateTimers();
    StateTimers(const StateTimers&) = delete;
    StateTimers& operator=(const StateTimers&) = delete;

    // On entry; the units made by an earlier entry are kept.
    void Create();
    // On exit: every unit idle again.
    void CancelAll();
    // After Create.
    TimerUnit& operator[](size_t pIndex) { return *mUnits[pIndex]; }

private:
    std::vector<std::shared_ptr<TimerUnit>> mUnits;
};

}  // namespace game
