/*
 * Builds a side's soldiers from cached templates and keeps them in one list that searches and
 * group orders walk. A soldier's death or the base's fall comes back through the DelDie callbacks
 * bound here, which run the side's own hook and then the outside listener. Nearest searches use
 * either a plain pass or a grid of list indices, rebuilt when the list version or the battle clock
 * has moved on. SetUp has to run before soldiers are made, since it supplies their parent
 * transform.
 */
#include "game/battle/GroupManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Bind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/battle/AvatarGroup.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/BattleStepClock.h"
#include "game/battle/Basement.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ResourceManager.h"

namespace game {

void GroupManager::SetUp() {
    mTrans = &GetTransform();
    mSoldierList.clear();
    mAvatarPrefabDic.clear();
    BattleStepClock::Install();
    BattlePhysics::Configure();
}

// Without a base only a warning is logged: no hit points are set and OnBaseDestroy is not bound.
void GroupManager::Init(std::int32_t pBaseHp) {
    Basement* base = MyBase.Get();
    if (!base) {
        eng::Log::Warning(ClassName() + " has no base to give " + std::to_string(pBaseHp) + " hit points");
        return;
    }
    base->InitHp(pBaseHp);
    base->DelDie = eng::Bind(this, &GroupManager::OnBaseDestroy);
}

std::string GroupManager::SkinFolder(std::int32_t pSkin) {
    // Room enough for any 32-bit number: "Skin", at most eleven characters with the sign, and the
    // terminator.
    char buf[24];
    std::snprintf(buf, sizeof buf, "Skin%03d", static_cast<int>(pSkin));
    return buf;
}

std::string GroupManager::AvatarPath(std::int32_t pUnitType, std::int32_t pGrade, std::int32_t pSkin) {
    const std::string type = std::to_string(pUnitType);
    return "Prefabs/Soldiers/" + SkinFolder(pSkin) + "/Avatar" + type + "/Avatar" + type + "_" +
           std::to_string(pGrade);
}

SoldierUnit* GroupManager::GetNewSoldier(std::int32_t pUnitType, std::int32_t pGrade, std::int32_t pSkinID) {
    const std::string key = std::to_string(pUnitType) + "_" + std::to_string(pGrade);
    if (!mSoldierPrefb) mSoldierPrefb = ResourceManager::Instance()->LoadRes("Prefabs/Soldiers/Soldier");
    auto found = mAvatarPrefabDic.find(key);
    // A failed load is stored as null too, so later requests for that key report the missing
    // soldier without loading again. The body template is different: while null, it is tried anew
    // on each call.
    if (found == mAvatarPrefabDic.end())
        found = mAvatarPrefabDic.emplace(key, ResourceManager::Instance()->LoadRes(AvatarPath(pUnitType, pGrade, pSkinID)))
                    .first;
    const std::shared_ptr<const eng::Template> avatarPrefab = found->second;
    auto reportMissing = [&] {
        eng::Log::Error("Soldier type[" + std::to_string(pUnitType) + "] grade[" + std::to_string(pGrade) +
                        "] doesn't exist!!!!");
    };
    if (!mSoldierPrefb || !avatarPrefab) {
        reportMissing();
        return nullptr;
    }
    eng::Ref<eng::GameObject> body = eng::Instantiate(*mSoldierPrefb, mTrans);
    SoldierUnit* soldier = body ? body->GetComponent<SoldierUnit>() : nullptr;
    if (!soldier) {
        reportMissing();
        // A body without a SoldierUnit must not stay in the scene, as nothing lists it.
        if (body) eng::Destroy(body);
        return nullptr;
    }
    body->SetName(key);
    eng::Ref<eng::GameObject> avatarObject = eng::Instantiate(*avatarPrefab);
    AvatarGroup* avatar = avatarObject ? avatarObject->GetComponent<AvatarGroup>() : nullptr;
    if (avatar) avatar->EnsureInit();
    soldier->EnsureInit();

    // List, count and version change together, and only once the body has proved usable, so the
    // failed returns above leave all three untouched.
    mSoldierList.emplace_back(soldier);
    ++mSoldierCount;
    ListChanged();
    soldier->UnitType = pUnitType;
    soldier->Grade = pGrade;
    soldier->SetAvatar(avatar);
    const GameConfig* config = GameConfig::Instance();
    const std::shared_ptr<UnitAttributes> attrs =
        config ? config->GetAttrs(pUnitType, pGrade) : UnitAttributes::Default();
    soldier->InitAttr(*attrs);
    soldier->DelDie = eng::Bind(this, &GroupManager::OnSoldierDie);
    return soldier;
}

// Takes a soldier out without running the death or clear callbacks, so a caller that cares about
// an empty side checks the count itself. An unlisted soldier changes nothing. The erase shifts
// later indices, which is why the version must rise before the next grid search.
void GroupManager::RemoveSoldier(SoldierUnit* pSoldier) {
    if (!pSoldier) return;
    auto it = std::find_if(mSoldierList.begin(), mSoldierList.end(),
                           [pSoldier](const eng::Ref<SoldierUnit>& pHeld) { return pHeld.Raw() == pSoldier; });
    if (it == mSoldierList.end()) return;
    --mSoldierCount;
    mSoldierList.erase(it);
    ListChanged();
}

WarUnit* GroupManager::GetNearestTargetLinear(const glm::vec3& pRefPos, float pLimit) const {
    WarUnit* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    // The default limit of -1 would square to 1, so the flag keeps it from acting as a real range.
    // With a limit of 3, squared distances up to and including 9 pass.
    const bool limited = pLimit > 0.0f;
    const float limitSq = pLimit * pLimit;
    for (const auto& ref : mSoldierList) {
        SoldierUnit* s = ref.Get();
        if (!s || s->IsDead()) continue;
        const float d = SquaredDistance(pRefPos, s->RelativePos(pRefPos));
        if (limited && d > limitSq) continue;
        // Strictly less, so on a tie the earlier soldier in the list stays.
        if (d < bestD) {
            best = s;
            bestD = d;
        }
    }
    return best;
}

WarUnit* GroupManager::GetNearestTargetByGrid(const glm::vec3& pRefPos, float pLimit) {
    const std::uint64_t epoch = BattleStepClock::Epoch();
    // The grid answers with an index into mSoldierList, so it holds only for the list and
    // positions it was built from. Either stamp differing forces a rebuild; otherwise searches
    // share it.
    if (!mGrid.IsBuilt() || mGrid.mListVersion != mListVersion || mGrid.mEpoch != epoch) {
        mGrid.Build(mSoldierList);
        mGrid.mListVersion = mListVersion;
        mGrid.mEpoch = epoch;
    }
    const int index = mGrid.Nearest(mSoldierList, pRefPos, pLimit);
    return index < 0 ? nullptr : mSoldierList[static_cast<size_t>(index)].Get();
}

WarUnit* GroupManager::GetNearestTarget(const glm::vec3& pRefPos, float pLimit) {
    // Inside a frame soldiers move only with the physics step (and their own FixedUpdate), and the
    // battle clock ticks at each step and after the frame's tweens: one grid serves every search
    // until the next tick, those of the shots the soldiers' timers fire in Update included.
    // Outside a frame anything may have moved them.
    if (mSoldierList.size() >= GRID_MIN_SOLDIERS && eng::Runtime::InFrame())
        return GetNearestTargetByGrid(pRefPos, pLimit);
    return GetNearestTargetLinear(pRefPos, pLimit);
}

std::vector<const SoldierUnit*> GroupManager::LivingSoldiers() const {
    std::vector<const SoldierUnit*> living;
    for (const auto& ref : mSoldierList)
        if (const SoldierUnit* s = ref.Get(); s && !s->IsDead()) living.push_back(s);
    return living;
}

// Each grade doubles a soldier's worth: grades 0, 1 and 3 give 1 + 2 + 8 = 11. Dead or
// switched-off soldiers add nothing.
std::int32_t GroupManager::GetArmyPoint() const {
    float sum = 0.0f;
    for (const auto& ref : mSoldierList) {
        SoldierUnit* s = ref.Get();
        if (!s || !s->GetGameObject().IsActiveSelf() || s->IsDead()) continue;
        sum += std::pow(2.0f, static_cast<float>(s->Grade));
    }
    return static_cast<std::int32_t>(std::lround(sum));
}

namespace {

// The orders reach only soldiers on the field: alive and switched on.
template <typename F>
void ForEachFighting(const std::vector<eng::Ref<SoldierUnit>>& pList, F&& pOrder) {
    // Walks by index and rereads the size, because an order that adds soldiers could reallocate
    // the list and invalidate iterators.
    for (size_t i = 0; i < pList.size(); ++i) {
        SoldierUnit* s = pList[i].Get();
        if (s && s->GetGameObject().IsActiveSelf() && !s->IsDead()) pOrder(*s);
    }
}

}  // namespace

void GroupManager::ActiveAllSoldier() {
    ForEachFighting(mSoldierList, [](SoldierUnit& pSoldier) { pSoldier.Active(); });
}

void GroupManager::AssembleSoldier(const glm::vec3& pAssemblePos) {
    ForEachFighting(mSoldierList, [&](SoldierUnit& pSoldier) { pSoldier.SetAssemblePos(pAssemblePos); });
}

void GroupManager::Win() {
    ForEachFighting(mSoldierList, [](SoldierUnit& pSoldier) { pSoldier.Win(); });
}

void GroupManager::Lose() {
    ForEachFighting(mSoldierList, [](SoldierUnit& pSoldier) { pSoldier.Die(); });
}

// The count drops first, so DelSoldierDie already sees the new number. It is read again
// afterwards: if that listener adds a soldier, the side is not reported as cleared. With two
// soldiers, the first death leaves 1 and runs only DelSoldierDie; the second leaves 0 and runs the
// clear hook and DelSoldierClear as well. The dead soldier stays in the list, so indices do not
// shift.
void GroupManager::OnSoldierDie() {
    --mSoldierCount;
    if (DelSoldierDie) DelSoldierDie();
    if (mSoldierCount <= 0) {
        HandleSoldierClear();
        if (DelSoldierClear) DelSoldierClear();
    }
}

void GroupManager::OnBaseDestroy() {
    HandleBaseDestroy();
    if (DelBaseDestroy) DelBaseDestroy();
}

}  // namespace game
