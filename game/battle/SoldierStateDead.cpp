/*
 * Entering does only BaseState's work: no animation trigger, no timer.
 */
#include "game/battle/SoldierStateDead.h"

namespace game {

void SoldierStateDead::EnterState(SoldierUnit* pMaster) { BaseState::EnterState(pMaster); }

}  // namespace game
