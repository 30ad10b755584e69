#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/TimedState.h"

namespace game {

class SoldierUnit;
class WarUnit;

// Melee: a swing every AtkInterval, whose hit lands part-way through the swing animation.
class SoldierStateAttack : public TimedState<SoldierUnit, 2> {
public:
    // The swing's rhythm, then the hit inside the swing.
    enum Timer : size_t { ATTACK_TIMER, ACTIVE_TIMER };
    float mAtkAniLength = 1.0f;

    void EnterState(SoldierUnit* pMaster) override;
    void AttackOnce();
    void ActiveOnce();

private:
    std::vector<WarUnit*> mDeadScratch;  // reused by every hit
};

}  // namespace game
