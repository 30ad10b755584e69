/*
 * Flies a pooled arrow along a cubic Bezier arc and lets it wound one unit. Init has to run for
 * each flight, since it resets the timer and the spent flag and computes the control points.
 * Update then moves the arrow by elapsed time, and either a hit or a timeout hands it back to the
 * pool.
 */
#include "game/battle/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/Helper.h"
#include "game/battle/HitEffects.h"
#include "game/battle/WarUnit.h"
#include "game/ui/AudioManager.h"

namespace game {

void Arrow::Init(std::int32_t pLayer, std::int32_t pAtkVal, const glm::vec3& pInitPos, const glm::vec3& pTargetPos) {
    mTrans = &GetTransform();
    mMasterLayer = pLayer;
    mAtkVal = pAtkVal;
    mInitPos = pInitPos;
    mTargetPos = pTargetPos;
    // A pooled arrow flies again: its flight starts over.
    mTimer = 0.0f;
    mSpent = false;
    mTrans->SetPosition(pInitPos);
    const glm::vec3 v = mTargetPos - mInitPos;
    // The arc rises with distance: a level shot of 9 units lifts both control points by 3, which
    // puts the peak at 0.75 * 3 = 2.25 halfway.
    const glm::vec3 lift = glm::vec3(0.0f, 1.0f, 0.0f) * (glm::length(v) / 3.0f);
    mHand1 = mInitPos + v * 0.4f + lift;
    mHand2 = mInitPos + v * 0.6f + lift;
}

glm::vec3 Arrow::CurvePos() const {
    const float t = mTimer / MAX_TIME;
    const float u = 1.0f - t;
    return u * u * u * mInitPos + 3.0f * u * u * t * mHand1 + 3.0f * u * t * t * mHand2 + t * t * t * mTargetPos;
}

void Arrow::Update() {
    mTimer += eng::Time::DeltaTime();
    if (mTimer <= MAX_TIME) {
        GetTransform().SetPosition(CurvePos());
    } else if (mTimer > 2.0f * MAX_TIME) {
        // A miss rests at its last computed point from 0.8 to 1.6 seconds before it is released.
        eng::ObjectPool::Release(GetGameObject());
    }
}

void Arrow::OnTriggerEnter(eng::Collider& pOther) {
    if (mSpent) return;
    WarUnit* unit = pOther.GetGameObject().GetComponent<WarUnit>();
    // Contacts with non-units or units not opposed to the shooter leave the arrow unspent.
    if (!unit || !Helper::IsAgainstGroup(mMasterLayer, unit->GroupLayer())) return;
    // One arrow, one unit: further contacts delivered in the same step are ignored.
    mSpent = true;
    HitEffects::Spark(GetTransform().GetPosition());
    unit->Hurt(mAtkVal);
    AudioManager::Service().PlaySound(SoundType::Arrow_Hit);
    eng::ObjectPool::Release(GetGameObject());
}

}  // namespace game
