/*
 * Makes an enemy through the shared group code, scatters it around a random spawn row, then gives
 * it its layer and opposing army before spawning it.
 */
#include "game/battle/EnemyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Helper.h"
#include "game/battle/SoldierUnit.h"

namespace game {

SoldierUnit* EnemyManager::CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze,
                                         std::int32_t pSkin) {
    SoldierUnit* soldier = GetNewSoldier(pUnitType, pGrade, pSkin);
    if (!soldier) return nullptr;
    // Without rows z stays 0. A row at z = 12 gives z around 11.7 to 12.3.
    const int row = eng::Random::Range(0, static_cast<int>(SoldierPosZs.size()));
    const float z = SoldierPosZs.empty() ? 0.0f : SoldierPosZs[static_cast<size_t>(row)];
    const float dx = eng::Random::Range(-SPAWN_HALF_WIDTH, SPAWN_HALF_WIDTH);
    const float dz = eng::Random::Range(-SPAWN_HALF_DEPTH, SPAWN_HALF_DEPTH);
    eng::Transform& t = soldier->GetTransform();
    t.SetPosition(glm::vec3(0.0f, 0.0f, z) + glm::vec3(1.0f, 0.0f, 0.0f) * dx + glm::vec3(0.0f, 0.0f, 1.0f) * dz);
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // GetNewSoldier raised the list version before the move; raising it again keeps a grid from
    // using the old place.
    ListChanged();
    soldier->SetGroupLayer(LAYER_ENEMY);
    soldier->AgainstGroup = eng::Ref<GroupManager>(ArmyManager::Instance());
    soldier->SpawnDirectly(pInitFreeze, false);
    return soldier;
}

}  // namespace game
