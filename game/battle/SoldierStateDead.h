/*
 * A state without a step of its own; entering is BaseState's.
 */
#pragma once
#include "game/foundation/BaseState.h"

namespace game {

class SoldierUnit;

class SoldierStateDead : public BaseState<SoldierUnit> {
public:
    void EnterState(SoldierUnit* pMaster) override;
};

}  // namespace game
