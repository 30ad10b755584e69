/*
 * Entry goes straight to BaseState and triggers no animation.
 */
#include "game/battle/SoldierStateHit.h"

namespace game {

void SoldierStateHit::EnterState(SoldierUnit* pMaster) { BaseState::EnterState(pMaster); }

}  // namespace game
