/*
 * Plays the winning animation on entry and leaves the soldier without further orders.
 */
#include "game/battle/SoldierStateWin.h"

#include "game/battle/SoldierUnit.h"

namespace game {

void SoldierStateWin::EnterState(SoldierUnit* pMaster) {
    BaseState::EnterState(pMaster);
    mMaster->SetACTrigger(SoldierACTrigger::TriggerWin, 1.0f);
}

}  // namespace game
