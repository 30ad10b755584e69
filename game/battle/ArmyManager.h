#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/battle/GroupManager.h"
#include "game/foundation/SceneInstance.h"

namespace game {

class ArmyManager : public GroupManager {
public:
    static ArmyManager* Instance() { return SceneInstance<ArmyManager>::Get(); }
    // The registered group, else the side with nobody in it.
    static GroupManager& Service();

    void Awake() override;
    void OnDestroy() override;
    void Init(std::int32_t pBaseHp) override;
    // A frozen-or-active friendly soldier, kinematic while frozen; placed by the caller.
    SoldierUnit* CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze = false,
                               std::int32_t pSkin = 0) override;
};

}  // namespace game
