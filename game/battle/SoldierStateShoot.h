#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "game/foundation/BaseState.h"
#include "game/foundation/TimerUnit.h"

namespace game {

class SoldierUnit;

// Ranged: a shot every AtkInterval at the nearest enemy within reach; the arrow leaves part-way
// through the shot animation.
class SoldierStateShoot : public BaseState<SoldierUnit> {
public:
    std::shared_ptr<TimerUnit> mShootTimer;
    std::shared_ptr<TimerUnit> mActiveTimer;
    float mAtkAniLength = 1.0f;
    std::shared_ptr<const eng::Template> mArrowPrefab;

    ~SoldierStateShoot() override;
    void EnterState(SoldierUnit* pMaster) override;
    void ExitState(const StateClass* pLastState) override;
    void ShootOnce();
    void ActiveOnce();

private:
    bool mReportedMissing = false;
};

}  // namespace game
