#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/BaseState.h"
#include "game/foundation/TimerUnit.h"

namespace game {

class SoldierUnit;
class WarUnit;

// Melee: a swing every AtkInterval, whose hit lands part-way through the swing animation.
class SoldierStateAttack : public BaseState<SoldierUnit> {
public:
    std::shared_ptr<TimerUnit> mAttackTimer;
    std::shared_ptr<TimerUnit> mActiveTimer;
    float mAtkAniLength = 1.0f;

    ~SoldierStateAttack() override;
    void EnterState(SoldierUnit* pMaster) override;
    void ExitState(const StateClass* pLastState) override;
    void AttackOnce();
    void ActiveOnce();

private:
    std::vector<WarUnit*> mDeadScratch;  // reused by every hit
};

}  // namespace game
