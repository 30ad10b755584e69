#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/battle/AvatarGroup.h"
#include "game/battle/SoldierACTrigger.h"
#include "game/battle/WarUnit.h"
#include "game/foundation/FSM.h"

namespace eng {
class Rigidbody;
class CapsuleCollider;
class GameObject;
}  // namespace eng

namespace game {

class ParticleForceField;

// A soldier of either army: body, capsule, avatar and the state machine that drives it.
class SoldierUnit : public WarUnit {
public:
    SoldierUnit();
    ~SoldierUnit() override;

    // Read by every physics step, so kept together at the front of the soldier: with thousands of
    // soldiers each step's visit to one is a wait on memory.
    FSM<SoldierUnit> mFSM{this};
    eng::Ref<eng::Rigidbody> mBody;
    glm::vec3 mVelocity{0.0f};
    glm::vec3 mMovePos{0.0f};
    bool mHasAssemblePos = false;
    eng::Ref<WarUnit> MoveTarget;
    eng::Ref<WarUnit> ShootTarget;
    std::vector<eng::Ref<WarUnit>> AttackTarget;

private:
    const void* mNamedState = nullptr;

public:
    std::string CurrentState = "None";

    eng::Ref<eng::GameObject> mAvatarTrans;
    eng::Ref<eng::CapsuleCollider> mCollider;
    eng::Ref<ParticleForceField> mSpawnFF;
    eng::Ref<AvatarGroup> mAvatar;
    bool mInitClosePhysics = false;
    // The grow-in after a spawn is still running, and whether the soldier was activated meanwhile:
    // an activation then wins over the freeze the spawn would apply when it completes.
    bool mSpawnPending = false;
    bool mActivatedDuringSpawn = false;
    std::shared_ptr<const eng::Template> mDeadFx;

    bool HasAssemblePos() const { return mHasAssemblePos; }

    void AwakeInit() override;
    void InitAttr(const UnitAttributes& pAttrs) override;
    void HandleDie() override;

    void SetAvatar(AvatarGroup* pAvatar);
    void SpawnDirectly(bool pInitFreeze = false, bool pClosePhysics = false);
    void Active();
    void Freeze();
    void Win();
    void SetACTrigger(SoldierACTrigger pTrigger, float pSpeed = 1.0f);
    void SetAssemblePos(const glm::vec3& pMovePos);
    void CancelAssemble();
    // Below this height a soldier has left the field: see LeaveFromBelowField.
    static constexpr float FALL_LIMIT_Y = -3.0f;
    void LeaveFromBelowField();
    void LookToTarget(const glm::vec3& pTargetPos);
    void MoveToTarget(float pDeltaTime);
    void MoveToPos(float pDeltaTime);
    // Where to head from pFrom on the way to pTo: pTo, or a corner round a base in the way.
    glm::vec3 AimRoundBases(const glm::vec3& pFrom, const glm::vec3& pTo) const;
    void StopMoving() { mVelocity = glm::vec3(0.0f); }

    // The seconds between attacks the rhythms run on: AtkInterval, or one physics step when the
    // record gives none (a zero period would restart its timer inside its own completion forever).
    float AttackPeriod();

    void PrefetchFixedUpdate() const override;
    void FixedUpdate() override;
    void OnCollisionEnter(eng::Collider& pOther) override;
    void OnCollisionExit(eng::Collider& pOther) override;

private:
    bool mWarnedPeriod = false;
};

}  // namespace game
