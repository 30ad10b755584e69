/*
 * A state that overrides entry alone and declares no data.
 */
#pragma once
#include "game/foundation/BaseState.h"

namespace game {

class SoldierUnit;

class SoldierStateHit : public BaseState<SoldierUnit> {
public:
    void EnterState(SoldierUnit* pMaster) override;
};

}  // namespace game
