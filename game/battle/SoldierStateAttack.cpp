/*
 * Strikes the enemies a soldier is touching, swing after swing. AttackOnce turns to the first
 * target, starts the animation and arms two timers: one for ActiveOnce, which deals the damage,
 * and one for its own next call. Both read AttackTarget, which the soldier's collision callbacks
 * fill, and an empty list sends the soldier back to staying.
 */
#include "game/battle/SoldierStateAttack.h"

#include <algorithm>

#include "game/battle/HitEffects.h"
#include "game/battle/SoldierStateStay.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/ConstFunc.h"
#include "game/ui/AudioManager.h"

namespace game {

void SoldierStateAttack::EnterState(SoldierUnit* pMaster) {
    TimedState::EnterState(pMaster);
    mAtkAniLength = ConstFunc::GetAtkAniLength(mMaster->UnitType);
    AttackOnce();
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
    // The hit falls due at 70% of the shorter of animation and interval, so it lands before the
    // next swing: length 1 and interval 0.5 give 0.35 s.
    mTimers[ACTIVE_TIMER].StartTimer([this] { ActiveOnce(); }, std::min(length * 0.7f, interval * 0.7f), 1, false,
                                     false);
    mTimers[ATTACK_TIMER].StartTimer([this] { AttackOnce(); }, interval, 1, false, false);
}

void SoldierStateAttack::ActiveOnce() {
    SoldierUnit& m = *mMaster;
    if (!m.AttackTarget.empty()) {
        mDeadScratch.clear();
        bool landed = false;
        // With AtkArea 0 only the front target is struck, otherwise all of them. Dead ones are
        // noted and erased after the loop, since erasing here would shift the indices.
        for (size_t i = 0; i < m.AttackTarget.size() && (i == 0 || m.AtkArea != 0); ++i) {
            WarUnit* unit = m.AttackTarget[i].Get();
            if (!unit || unit->IsDead()) {
                mDeadScratch.push_back(unit);
            } else {
                HitEffects::MeleeSpark(m.GetTransform().GetPosition(), *unit);
                unit->Hurt(m.AtkPoint);
                landed = true;
            }
        }
        for (WarUnit* dead : mDeadScratch) {
            auto it = std::find_if(m.AttackTarget.begin(), m.AttackTarget.end(),
                                   [dead](const eng::Ref<WarUnit>& pHeld) { return pHeld.Get() == dead; });
            if (it != m.AttackTarget.end()) m.AttackTarget.erase(it);
        }
        AudioService& audio = AudioManager::Service();
        audio.Vibrate(VibrateType::Medium, 1.0f);
        if (landed) audio.PlaySound(SoundType::Kick_Normal);
        // A kill can end the level inside the hit, and the level's end orders this soldier anew.
        if (mFSM->GetCurrentState() != this) return;
    }
    if (m.AttackTarget.empty()) ChangeState<SoldierStateStay>();
}

}  // namespace game
