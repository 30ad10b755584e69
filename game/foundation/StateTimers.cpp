/*
 * Ties shared timer units to the lifetime of one state.
 */
#include "game/foundation/StateTimers.h"

#include "game/foundation/TimerManager.h"

namespace game {

StateTimers::~StateTimers() {
    for (const std::shared_ptr<TimerUnit>& unit : mUnits) {
        if (!unit) continue;
        // Destroy alone would leave the callback stored in the unit; cancelling first releases it
        // together with whatever it captured.
        unit->CancelTimer();
        unit->Destroy();
    }
}

void StateTimers::Create() {
    for (std::shared_ptr<TimerUnit>& unit : mUnits)
        if (!unit) unit = TimerManager::Instance()->CreateTimerUnit();
}

void StateTimers::CancelAll() {
    for (const std::shared_ptr<TimerUnit>& unit : mUnits)
        if (unit) unit->CancelTimer();
}

}  // namespace game
