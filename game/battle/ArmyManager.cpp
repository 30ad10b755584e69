/*
 * Makes soldiers for the friendly side and points them at the enemy group.
 */
#include "game/battle/ArmyManager.h"

#include "engine/core/GameObject.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/Helper.h"
#include "game/battle/SoldierUnit.h"

namespace game {

SoldierUnit* ArmyManager::CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze,
                                        std::int32_t pSkin) {
    SoldierUnit* soldier = GetNewSoldier(pUnitType, pGrade, pSkin);
    if (!soldier) return nullptr;
    // Side and opponents are set before SpawnDirectly, so they are already in place while it runs.
    // The caller must expect null when no soldier could be had.
    soldier->SetGroupLayer(LAYER_FRIEND);
    soldier->AgainstGroup = eng::Ref<GroupManager>(EnemyManager::Instance());
    soldier->SpawnDirectly(pInitFreeze, true);
    return soldier;
}

}  // namespace game
