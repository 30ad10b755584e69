#pragma once
#include <cstdint>

#include "game/battle/SceneGroup.h"

namespace game {

// The player's side: its soldiers are made on the board and handed to the battle.
class ArmyManager : public SceneGroup<ArmyManager> {
public:
    // A frozen-or-active friendly soldier, kinematic while frozen; placed by the caller.
    SoldierUnit* CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze = false,
                               std::int32_t pSkin = 0) override;
};

}  // namespace game
