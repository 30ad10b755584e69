#include "game/board/BlockUnit.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"
#include "engine/graphics/TextMesh.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/ConstFloat.h"
#include "game/foundation/ConstStr.h"
#include "game/foundation/ResourceManager.h"
#include "game/ui/AudioManager.h"

namespace game {

namespace {

void AttachAtOrigin(eng::Transform& pChild, eng::Transform& pParent) {
    pChild.SetParent(&pParent, false);
    pChild.SetLocalPosition(glm::vec3(0.0f));
    pChild.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

std::string WeaponPath(int pWeaponType) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", pWeaponType);
    return std::string(ConstStr::PATH_WEAPON) + "Weapon" + digits;
}

}  // namespace

void BlockUnit::Awake() {
    mTrans = eng::Ref<eng::GameObject>(&GetGameObject());
    if (eng::Transform* content = GetTransform().Find("ContentTrans"))
        mContentTrans = eng::Ref<eng::GameObject>(&content->GetGameObject());
    mGoGrades.clear();
    if (eng::GameObject* normal = mGoNormal.Get())
        for (eng::Transform* child : normal->GetTransform().Children())
            mGoGrades.emplace_back(&child->GetGameObject());
}

void BlockUnit::InitCommon(const BlockCoord& pCoord) {
    MyCoord = pCoord;
    if (eng::GameObject* normal = mGoNormal.Get()) normal->SetActive(true);
    if (eng::GameObject* active = mGoActive.Get()) active->SetActive(false);
}

void BlockUnit::Init(const BlockCoord& pCoord, int pWeaponType) {
    InitCommon(pCoord);
    SoldierType = -1;
    WeaponType = pWeaponType;
    ShowGrade(0);
    GrowIn(true);
}

void BlockUnit::Init(const BlockCoord& pCoord, int pSoldierType, int pGrade) {
    InitCommon(pCoord);
    SoldierType = pSoldierType;
    WeaponType = -1;
    ShowGrade(pGrade);
    GrowIn(false);
}

void BlockUnit::GrowIn(bool pWeapon) {
    if (eng::Rigidbody* body = mBody.Get()) body->SetKinematic(true);
    eng::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    eng::Tween::Scale(t, 1.0f, GROW_TIME).OnComplete([this, pWeapon] {
        if (pWeapon)
            ShowWeapon();
        else
            ShowSoldier();
    });
}

void BlockUnit::ShowGrade(int pGrade) {
    Grade = pGrade;
    for (size_t i = 0; i < mGoGrades.size(); ++i)
        if (eng::GameObject* look = mGoGrades[i].Get()) look->SetActive(i == 0);
    if (eng::TextMesh* text = mTxmGrade.Get()) {
        text->mText = std::to_string(Grade);
        // Every block on the board shows its grade, a weapon block its 0; a released one none.
        text->SetEnabled(!mReleased);
    }
    ShowSoldier();
}

void BlockUnit::DropSoldier() {
    if (SoldierUnit* soldier = mSoldier.Get()) {
        ArmyManager::Service().RemoveSoldier(soldier);
        eng::Destroy(&soldier->GetGameObject());
    }
    mSoldier.Reset();
}

void BlockUnit::DropWeapon() {
    eng::Destroy(mWeapon);
    mWeapon.Reset();
}

void BlockUnit::ShowSoldier() {
    // After the hand-over a soldier made here would stand frozen under the lowered board for good.
    if (SoldierType <= 0 || mReleased) return;
    DropSoldier();
    DropWeapon();
    ArmyManager* army = ArmyManager::Instance();
    if (!army) {
        eng::Log::Error("BlockUnit: no friendly group to make a soldier.");
        return;
    }
    SoldierUnit* soldier = army->CreateSoldier(SoldierType, Grade, true, 0);
    if (!soldier) return;
    if (eng::GameObject* content = mContentTrans.Get())
        AttachAtOrigin(soldier->GetTransform(), content->GetTransform());
    mSoldier = eng::Ref<SoldierUnit>(soldier);
}

void BlockUnit::ShowWeapon() {
    if (mReleased) return;
    DropWeapon();
    auto weaponTemplate = ResourceManager::Instance()->LoadRes(WeaponPath(WeaponType));
    if (!weaponTemplate) return;
    eng::GameObject* content = mContentTrans.Get();
    eng::Ref<eng::GameObject> weapon = eng::Instantiate(*weaponTemplate, content ? &content->GetTransform() : nullptr);
    if (!weapon) return;
    if (content) AttachAtOrigin(weapon->GetTransform(), content->GetTransform());
    mWeapon = weapon;
}

void BlockUnit::MoveTo(const BlockCoord& pCoord, const glm::vec3& pPos, MergeType pMergeType) {
    MyCoord = pCoord;
    eng::Transform& t = GetTransform();
    eng::Tween move = eng::Tween::LocalMove(t, pPos, ConstFloat::BLOCK_MOVE_TIME).SetEase(eng::Ease::Linear);
    if (pMergeType != MergeType::None) {
        t.SetLocalScale(glm::vec3(MERGE_SCALE));
        move.OnComplete([this] { Merge(); });
    } else {
        // Blocks of one slide land together and the voice limit makes them one tap.
        move.OnComplete([] { AudioManager::Service().PlaySound(SoundType::Land); });
    }
}

void BlockUnit::Merge() {
    eng::Transform& t = GetTransform();
    eng::Sequence::Create()
        .Append(eng::Tween::Scale(t, 1.2f, 0.1f).SetEase(eng::Ease::OutSine))
        .Append(eng::Tween::Scale(t, 1.0f, 0.1f).SetEase(eng::Ease::InSine))
        .SetTarget(GetGameObject());
    if (auto fx = ResourceManager::Instance()->LoadRes(std::string(ConstStr::PATH_UPGRADE) + std::to_string(Grade))) {
        eng::GameObject* content = mContentTrans.Get();
        eng::Instantiate(*fx, content ? &content->GetTransform() : &t);
    }
    AudioService& audio = AudioManager::Service();
    audio.Vibrate(VibrateType::Heavy, 1.0f);
    audio.PlaySoundVariant(SoundType::Merge, Grade - 1);
    ShowGrade(Grade);
}

void BlockUnit::Eliminate() {
    eng::Tween::Scale(GetTransform(), 0.0f, 0.1f).SetDelay(0.2f).OnComplete([this] { DelayDestroy(); });
}

void BlockUnit::DelayDestroy() {
    DropSoldier();
    DropWeapon();
    eng::Destroy(&GetGameObject());
}

void BlockUnit::ReleaseContent() {
    if (mReleased) return;
    // A grow-in or a merge still under way would change the soldier after the hand-over: finish
    // them now, so the soldier handed over is the one the block stands for. A completion may start
    // the merge pop, hence the second round.
    for (int round = 0; round < 3 && eng::Tween::Kill(GetGameObject(), true) > 0; ++round) {
    }
    mReleased = true;
    if (SoldierUnit* soldier = mSoldier.Get()) {
        if (ArmyManager* army = ArmyManager::Instance()) {
            // World position and rotation stay; the board container's stretch does not go with it.
            eng::Transform& t = soldier->GetTransform();
            const glm::vec3 ownScale = t.GetLocalScale();
            t.SetParent(&army->GetTransform(), true);
            t.SetLocalScale(ownScale);
        } else
            eng::Log::Error("BlockUnit: no friendly group to take the soldier.");
    }
    // From here the soldier belongs to the battle: nothing this block does later may destroy it.
    mSoldier.Reset();
    DropWeapon();
    // The number told the soldier's grade; the board sinks under the grass, and a badge drawn over
    // the scene would stay in sight.
    if (eng::TextMesh* text = mTxmGrade.Get()) text->SetEnabled(false);
}

void BlockUnit::ReleaseBody() {
    if (eng::Rigidbody* body = mBody.Get()) body->SetKinematic(false);
}

}  // namespace game
