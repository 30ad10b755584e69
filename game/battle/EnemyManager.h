#pragma once
#include <cstdint>

#include "game/battle/SceneGroup.h"

namespace game {

// The opposing side: its soldiers are placed on its spawn rows.
class EnemyManager : public SceneGroup<EnemyManager> {
public:
    // How far to each side of x = 0 a spawn row reaches, and in front of and behind it.
    static constexpr float SPAWN_HALF_WIDTH = 4.0f;
    static constexpr float SPAWN_HALF_DEPTH = 0.3f;

    // An enemy soldier at a random place on one of the spawn rows; none when its templates are missing.
    SoldierUnit* CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze = false,
                               std::int32_t pSkin = 100) override;
};

}  // namespace game
