#include "game/battle/SoldierStateRun.h"

#include "game/battle/GroupManager.h"
#include "game/battle/SoldierStateAttack.h"
#include "game/battle/SoldierStateShoot.h"
#include "game/battle/SoldierStateStay.h"
#include "game/battle/SoldierUnit.h"

namespace game {

void SoldierStateRun::EnterState(SoldierUnit* pMaster) {
    BaseState::EnterState(pMaster);
    mMaster->SetACTrigger(SoldierACTrigger::TriggerRun, 1.0f);
}

void SoldierStateRun::ExecuteState(float pDeltaTime) {
    BaseState::ExecuteState(pDeltaTime);
    SoldierUnit& m = *mMaster;
    if (m.HasAssemblePos()) {
        m.MoveToPos(pDeltaTime);
        return;
    }
    if (m.AtkType == AttackType::Far) {
        GroupManager* against = m.AgainstGroup.Get();
        WarUnit* nearest = against ? against->GetNearestTarget(m.RelativePos(), m.AtkDistance) : nullptr;
        // Kept as it is when it names the same live unit: a handle's copy counts on the target's
        // shared block, one more place in memory per archer and step.
        if (m.ShootTarget.Get() != nearest || !nearest) m.ShootTarget = nearest;
        WarUnit* shoot = m.ShootTarget.Get();
        if (shoot && !shoot->IsDead()) {
            ChangeState<SoldierStateShoot>();
            return;
        }
    } else if (m.AtkType == AttackType::Near) {
        if (!m.AttackTarget.empty()) {
            ChangeState<SoldierStateAttack>();
            return;
        }
    } else {
        return;
    }
    WarUnit* target = m.MoveTarget.Get();
    if (!target || target->IsDead()) {
        ChangeState<SoldierStateStay>();
        return;
    }
    m.MoveToTarget(pDeltaTime);
}

}  // namespace game
