#include "game/battle/SoldierStateShoot.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "game/battle/Arrow.h"
#include "game/battle/GroupManager.h"
#include "game/battle/SoldierStateStay.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/ResourceManager.h"

namespace game {

void SoldierStateShoot::EnterState(SoldierUnit* pMaster) {
    TimedState::EnterState(pMaster);
    if (!mArrowPrefab) {
        const std::string path =
            "Prefabs/Bullets/Arrow" + std::to_string(mMaster->UnitType) + "_" + std::to_string(mMaster->Grade);
        mArrowPrefab = ResourceManager::Instance()->LoadRes(path);
        // The shooter keeps its rhythm without arrows; one line per shooter says why nothing flies.
        if (!mArrowPrefab && !mReportedMissing) {
            mReportedMissing = true;
            eng::Log::Error("Arrow template " + path + " doesn't exist");
        }
    }
    ShootOnce();
}

void SoldierStateShoot::ShootOnce() {
    SoldierUnit& m = *mMaster;
    GroupManager* against = m.AgainstGroup.Get();
    m.ShootTarget = against ? against->GetNearestTarget(m.RelativePos(), m.AtkDistance) : nullptr;
    WarUnit* target = m.ShootTarget.Get();
    if (!target || target->IsDead()) {
        ChangeState<SoldierStateStay>();
        return;
    }
    const glm::vec3 own = m.RelativePos();
    m.LookToTarget(target->RelativePos(own));
    const float interval = m.AttackPeriod();
    m.SetACTrigger(SoldierACTrigger::TriggerAttack, std::max(1.0f / interval, 1.0f));
    mTimers[ACTIVE_TIMER].StartTimer([this] { ActiveOnce(); }, std::min(0.6f, interval * 0.6f), 1, false, false);
    mTimers[SHOOT_TIMER].StartTimer([this] { ShootOnce(); }, interval, 1, false, false);
}

void SoldierStateShoot::ActiveOnce() {
    SoldierUnit& m = *mMaster;
    // A target taken off the field altogether (the door, the board) leaves no point to fly to.
    if (!mArrowPrefab || !m.ShootTarget) return;
    eng::Ref<eng::GameObject> made = eng::ObjectPool::Take(*mArrowPrefab);
    Arrow* arrow = made ? made->GetComponent<Arrow>() : nullptr;
    if (!arrow) return;
    // The target may have died since the shot began: the arrow still flies to where it stands.
    WarUnit* target = m.ShootTarget.Get();
    const glm::vec3 own = m.RelativePos();
    arrow->Init(m.GroupLayer(), m.AtkPoint, own + glm::vec3(0.0f, 0.4f, 0.0f), target->RelativePos(own));
}

}  // namespace game
