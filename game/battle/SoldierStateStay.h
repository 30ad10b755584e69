/*
 * Waiting state: each step it looks for somebody to run at.
 */
#pragma once
#include "game/foundation/BaseState.h"

namespace game {

class SoldierUnit;

class SoldierStateStay : public BaseState<SoldierUnit> {
public:
    void EnterState(SoldierUnit* pMaster) override;
    void ExecuteState(float pDeltaTime) override;
};

}  // namespace game
