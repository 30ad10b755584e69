/*
 * Sets a unit up once, through Awake or an earlier EnsureInit, then runs its hit points down
 * through Hurt to Die, which calls the subclass hook and after it the one-time callback.
 */
#include "game/battle/WarUnit.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

void WarUnit::Awake() { EnsureInit(); }

void WarUnit::EnsureInit() {
    // A set mTrans marks the set-up as done; it is filled before AwakeInit so that overrides can
    // use it.
    if (mTrans) return;
    mTrans = &GetTransform();
    AwakeInit();
}

int WarUnit::GroupLayer() const { return GetGameObject().GetLayer(); }

void WarUnit::SetGroupLayer(int pLayer) { GetGameObject().SetLayer(pLayer); }

void WarUnit::Hurt(std::int32_t pDamage) {
    if (mCurHp <= 0) return;
    // With 3 points left, 5 damage gives 0, not -2, and HandleHurt still receives the full 5.
    mCurHp = std::max(0, mCurHp - pDamage);
    HandleHurt(pDamage);
    if (mCurHp <= 0) Die();
}

void WarUnit::Die() {
    mCurHp = 0;
    HandleDie();
    // Cleared before the call so a callback that sets a new one keeps it.
    auto callback = std::move(DelDie);
    DelDie = nullptr;
    if (callback) callback();
}

void WarUnit::InitHp(std::int32_t pHp) {
    TotalHp = pHp;
    mCurHp = pHp;
}

void WarUnit::InitAttr(const UnitAttributes& pAttrs) {
    UnitType = pAttrs.UnitType;
    Grade = pAttrs.Grade;
    MoveSpeed = pAttrs.MoveSpeed;
    TotalHp = pAttrs.TotalHp;
    AtkType = pAttrs.AtkType;
    AtkPoint = pAttrs.AtkPoint;
    AtkArea = pAttrs.AtkArea;
    AtkInterval = pAttrs.AtkInterval;
    AtkDistance = pAttrs.AtkDistance;
    mCurHp = TotalHp;
}

glm::vec3 WarUnit::RelativePos(const glm::vec3& /*pRefPos*/) { return GetTransform().GetPosition(); }

}  // namespace game
