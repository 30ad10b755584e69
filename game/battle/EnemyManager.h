#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/battle/GroupManager.h"
#include "game/foundation/SceneInstance.h"

namespace game {

class EnemyManager : public GroupManager {
public:
    static EnemyManager* Instance() { return SceneInstance<EnemyManager>::Get(); }
    // The registered group, else the side with nobody in it.
    static GroupManager& Service();

    void Awake() override;
    void OnDestroy() override;
    void Init(std::int32_t pBaseHp) override;
    void HandleSoldierClear() override;
    // An enemy soldier at a random place on one of the spawn rows; none when its templates are missing.
    SoldierUnit* CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze = false,
                               std::int32_t pSkin = 100) override;
};

}  // namespace game
