#include "game/battle/ArmyManager.h"

#include "engine/core/GameObject.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/Helper.h"
#include "game/battle/NullGroup.h"
#include "game/battle/SoldierUnit.h"

namespace game {

GroupManager& ArmyManager::Service() {
    if (ArmyManager* group = Instance()) return *group;
    return NullGroup::Get();
}

void ArmyManager::Awake() {
    if (SceneInstance<ArmyManager>::Register(this)) SetUp();
}

void ArmyManager::OnDestroy() { SceneInstance<ArmyManager>::Unregister(this); }

void ArmyManager::Init(std::int32_t pBaseHp) { GroupManager::Init(pBaseHp); }

SoldierUnit* ArmyManager::CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze,
                                        std::int32_t pSkin) {
    SoldierUnit* soldier = GetNewSoldier(pUnitType, pGrade, pSkin);
    if (!soldier) return nullptr;
    soldier->SetGroupLayer(LAYER_FRIEND);
    soldier->AgainstGroup = eng::Ref<GroupManager>(EnemyManager::Instance());
    soldier->SpawnDirectly(pInitFreeze, true);
    return soldier;
}

}  // namespace game
