#include "game/battle/SoldierStateAttack.h"

#include <algorithm>

#include "game/battle/SoldierStateStay.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/ConstFunc.h"
#include "game/foundation/TimerManager.h"
#include "game/ui/AudioManager.h"

namespace game {

// The service owns the units and outlives the soldier: a callback must never reach a freed state.
SoldierStateAttack::~SoldierStateAttack() {
    for (const auto& unit : {mAttackTimer, mActiveTimer}) {
        if (!unit) continue;
        unit->CancelTimer();
        unit->Destroy();
    }
}

void SoldierStateAttack::EnterState(SoldierUnit* pMaster) {
    BaseState::EnterState(pMaster);
    if (!mAttackTimer) mAttackTimer = TimerManager::Instance()->CreateTimerUnit();
    if (!mActiveTimer) mActiveTimer = TimerManager::Instance()->CreateTimerUnit();
    mAtkAniLength = ConstFunc::GetAtkAniLength(mMaster->UnitType);
    AttackOnce();
}

void SoldierStateAttack::ExitState(const StateClass* pLastState) {
    BaseState::ExitState(pLastState);
    if (mAttackTimer) mAttackTimer->CancelTimer();
    if (mActiveTimer) mActiveTimer->CancelTimer();
}

void SoldierStateAttack::AttackOnce() {
    SoldierUnit& m = *mMaster;
    if (m.AttackTarget.empty()) {
        ChangeState<SoldierStateStay>();
        return;
    }
    const glm::vec3 own = m.RelativePos();
    if (WarUnit* first = m.AttackTarget.front().Get()) m.LookToTarget(first->RelativePos(own));
    const float interval = m.AttackPeriod();
    const float length = mAtkAniLength;
    m.SetACTrigger(SoldierACTrigger::TriggerAttack, std::max(length / interval, length));
    mActiveTimer->StartTimer([this] { ActiveOnce(); }, std::min(length * 0.7f, interval * 0.7f), 1, false, false);
    mAttackTimer->StartTimer([this] { AttackOnce(); }, interval, 1, false, false);
}

void SoldierStateAttack::ActiveOnce() {
    SoldierUnit& m = *mMaster;
    if (!m.AttackTarget.empty()) {
        mDeadScratch.clear();
        for (size_t i = 0; i < m.AttackTarget.size() && (i == 0 || m.AtkArea != 0); ++i) {
            WarUnit* unit = m.AttackTarget[i].Get();
            if (!unit || unit->IsDead())
                mDeadScratch.push_back(unit);
            else
                unit->Hurt(m.AtkPoint);
        }
        for (WarUnit* dead : mDeadScratch) {
            auto it = std::find_if(m.AttackTarget.begin(), m.AttackTarget.end(),
                                   [dead](const eng::Ref<WarUnit>& pHeld) { return pHeld.Get() == dead; });
            if (it != m.AttackTarget.end()) m.AttackTarget.erase(it);
        }
        if (AudioManager* audio = AudioManager::Instance()) audio->Vibrate(VibrateType::Medium, 1.0f);
        // A kill can end the level inside the hit, and the level's end orders this soldier anew.
        if (mFSM->GetCurrentState() != this) return;
    }
    if (m.AttackTarget.empty()) ChangeState<SoldierStateStay>();
}

}  // namespace game
