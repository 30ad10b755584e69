/*
 * Moves the soldier each step until it can strike, shoot or must stay.
 */
#pragma once
#include "game/foundation/BaseState.h"

namespace game {

class SoldierUnit;

class SoldierStateRun : public BaseState<SoldierUnit> {
public:
    void EnterState(SoldierUnit* pMaster) override;
    void ExecuteState(float pDeltaTime) override;
};

}  // namespace game
