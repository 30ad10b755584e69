/*
 * End state of a surviving winner; only its entry matters.
 */
#pragma once
#include "game/foundation/BaseState.h"

namespace game {

class SoldierUnit;

class SoldierStateWin : public BaseState<SoldierUnit> {
public:
    void EnterState(SoldierUnit* pMaster) override;
};

}  // namespace game
