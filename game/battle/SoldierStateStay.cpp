/*
 * Idles until the opposing group offers a living target, then hands over to running, which reads
 * the same MoveTarget.
 */
#include "game/battle/SoldierStateStay.h"

#include "game/battle/GroupManager.h"
#include "game/battle/SoldierStateRun.h"
#include "game/battle/SoldierUnit.h"

namespace game {

void SoldierStateStay::EnterState(SoldierUnit* pMaster) {
    BaseState::EnterState(pMaster);
    mMaster->SetACTrigger(SoldierACTrigger::TriggerIdle, 1.0f);
}

void SoldierStateStay::ExecuteState(float pDeltaTime) {
    BaseState::ExecuteState(pDeltaTime);
    SoldierUnit& m = *mMaster;
    WarUnit* target = m.MoveTarget.Get();
    // A living target is kept; the search, with no distance limit, runs only without one.
    if (!target || target->IsDead()) {
        GroupManager* against = m.AgainstGroup.Get();
        m.MoveTarget = against ? against->GetNearestTarget(m.RelativePos(), -1.0f) : nullptr;
        target = m.MoveTarget.Get();
    }
    if (target && !target->IsDead()) ChangeState<SoldierStateRun>();
}

}  // namespace game
