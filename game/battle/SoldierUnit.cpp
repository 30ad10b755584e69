/*
 * Carries one soldier from spawn to death. InitAttr sizes the body, SpawnDirectly then grows the
 * capsule in and ends in Active or Freeze, and from there FixedUpdate runs the state machine once
 * a step. Movement passes through mVelocity: the move methods only write it, and FixedUpdate hands
 * it to the rigidbody after the state has run, then clears it, so a soldier keeps moving only
 * while something asks for it every step. Collision callbacks maintain AttackTarget, the opposing
 * units now being touched.
 */
#include "game/battle/SoldierUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Basement.h"
#include "game/battle/Detour.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/Helper.h"
#include "game/battle/ParticleForceField.h"
#include "game/battle/SoldierStateRun.h"
#include "game/battle/SoldierStateStay.h"
#include "game/battle/SoldierStateWin.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/ResourceManager.h"
#include "game/ui/AudioManager.h"
#include "engine/core/Trig.h"

namespace game {

namespace {
constexpr float SPAWN_GROW_SECONDS = 0.3f;
constexpr float DEAD_FX_SECONDS = 3.0f;
}  // namespace

SoldierUnit::SoldierUnit() { CurrentState.reserve(32); }
SoldierUnit::~SoldierUnit() = default;

// Only direct children are searched, and the first match of each name is kept. References that are
// already set stay as they are, so running this again changes nothing but AttackTarget, which
// starts empty.
void SoldierUnit::AwakeInit() {
    AttackTarget.clear();
    eng::GameObject& self = GetGameObject();
    for (eng::Transform* child : mTrans->Children()) {
        const std::string& name = child->GetGameObject().GetName();
        if (name == "AvatarTrans" && !mAvatarTrans) mAvatarTrans = eng::Ref<eng::GameObject>(child->GetGameObject());
        if (name == "SpawnFF" && !mSpawnFF) mSpawnFF = child->GetGameObject().GetComponent<ParticleForceField>();
    }
    mBody = self.GetComponent<eng::Rigidbody>();
    mCollider = self.GetComponent<eng::CapsuleCollider>();
}

// The avatar is attached only if AwakeInit has already found the AvatarTrans child; before that it
// is remembered but not parented. Null just drops the reference.
void SoldierUnit::SetAvatar(AvatarGroup* pAvatar) {
    mAvatar = pAvatar;
    if (pAvatar && mAvatarTrans) pAvatar->GetTransform().SetParent(&mAvatarTrans->GetTransform(), true);
}

// Must come before SpawnDirectly, which takes the capsule radius set here as the size to grow to.
void SoldierUnit::InitAttr(const UnitAttributes& pAttrs) {
    WarUnit::InitAttr(pAttrs);
    if (mAvatarTrans) mAvatarTrans->GetTransform().SetLocalScale(glm::vec3(pAttrs.Scale));
    if (eng::Rigidbody* body = mBody.Get()) body->SetMass(pAttrs.Mass);
    if (eng::CapsuleCollider* capsule = mCollider.Get()) {
        capsule->SetRadius(pAttrs.ColliderR);
        // Half the height as centre puts the capsule's foot on the soldier's origin: a ColliderH
        // of 2 gives a centre at 1 and a capsule from 0 to 2.
        capsule->SetCenter(glm::vec3(0.0f, pAttrs.ColliderH * 0.5f, 0.0f));
        capsule->SetHeight(pAttrs.ColliderH);
    }
}

void SoldierUnit::SpawnDirectly(bool pInitFreeze, bool pClosePhysics) {
    // Kept beyond the spawn: Freeze and Active switch the body's kinematic mode only for soldiers
    // spawned with this flag.
    mInitClosePhysics = pClosePhysics;
    if (ParticleForceField* ff = mSpawnFF.Get()) ff->GetGameObject().SetActive(false);
    eng::CapsuleCollider* capsule = mCollider.Get();
    const float radius = capsule ? capsule->GetRadius() : 0.0f;
    // The full radius was read just above, so it can be dropped to zero here and restored
    // gradually. A soldier spawned in a crowd then pushes its neighbours apart over the grow time
    // instead of overlapping them all at once.
    if (capsule) capsule->SetRadius(0.0f);
    if (eng::Rigidbody* body = mBody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        // A soldier that will stand frozen on a block is kinematic from the start: the block grows
        // in from a zero scale, and a moving body's place written back through it is undefined.
        if (pInitFreeze && pClosePhysics) body->SetKinematic(true);
    }
    mSpawnPending = true;
    mActivatedDuringSpawn = false;
    // The tween's callbacks hold a Ref and test it on each use, so a capsule that goes away during
    // the growth is skipped.
    eng::Ref<eng::CapsuleCollider> capsuleRef = mCollider;
    eng::Tween::To([capsuleRef] { return capsuleRef ? capsuleRef->GetRadius() : 0.0f; },
                   [capsuleRef](float pValue) {
                       if (capsuleRef) capsuleRef->SetRadius(pValue);
                   },
                   radius, SPAWN_GROW_SECONDS, this)
        .OnComplete([this, pInitFreeze] {
            // Cleared before anything else, so that the Active call below is not itself recorded
            // as an activation during the spawn.
            mSpawnPending = false;
            if (mActivatedDuringSpawn) return;
            if (pInitFreeze)
                Freeze();
            else
                Active();
        });
}

void SoldierUnit::Freeze() {
    if (mInitClosePhysics)
        if (eng::Rigidbody* body = mBody.Get()) body->SetKinematic(true);
    // The cast gives the null a pointer type, which selects the overload taking a state class. The
    // machine is left without a state until Active or another order gives it one.
    mFSM.ChangeState(static_cast<const StateClass*>(nullptr));
}

// Callable during the grow-in as well as after it. A soldier activated once the battle is over
// skips the fight: it wins if its side won and dies otherwise. With IsWin false, for example, an
// enemy goes to Win and a friend to Die.
void SoldierUnit::Active() {
    if (mSpawnPending) mActivatedDuringSpawn = true;
    if (mInitClosePhysics)
        if (eng::Rigidbody* body = mBody.Get()) body->SetKinematic(false);
    GameLogic* game = GameManager::Instance()->CurGame.Get();
    if (game && game->IsEnd) {
        const int layer = GroupLayer();
        if ((layer == LAYER_FRIEND && game->IsWin) || (layer == LAYER_ENEMY && !game->IsWin))
            Win();
        else
            Die();
        return;
    }
    mFSM.ChangeState<SoldierStateStay>();
}

void SoldierUnit::Win() { mFSM.ChangeState<SoldierStateWin>(); }

void SoldierUnit::SetACTrigger(SoldierACTrigger pTrigger, float pSpeed) {
    if (AvatarGroup* avatar = mAvatar.Get()) avatar->SetACTrigger(pTrigger, pSpeed);
}

// Each call doubles MoveSpeed and CancelAssemble halves it, so the two must be paired one to one:
// 30 becomes 60 on the march and 30 again afterwards. The flag set here also decides what
// LeaveFromBelowField does.
void SoldierUnit::SetAssemblePos(const glm::vec3& pMovePos) {
    mMovePos = pMovePos;
    mHasAssemblePos = true;
    MoveSpeed *= 2.0f;
    mFSM.ChangeState<SoldierStateRun>();
}

void SoldierUnit::LeaveFromBelowField() {
    if (mHasAssemblePos) {
        // Marching out after a won fight: the soldier goes on where it was heading (the door takes
        // it there) instead of dying and turning the won level into a lost one.
        mTrans->SetPosition(mMovePos);
        if (eng::Rigidbody* body = mBody.Get()) body->SetVelocity(glm::vec3(0.0f));
        return;
    }
    // Nobody can reach it down there, and a live soldier nobody reaches keeps the level going.
    Die();
}

void SoldierUnit::CancelAssemble() {
    mHasAssemblePos = false;
    MoveSpeed *= 0.5f;
}

// Turns about the vertical axis only, ignoring any height difference. Yaw is measured from +Z,
// hence x as the first argument: a target straight along +Z gives 0, one along +X a quarter turn.
void SoldierUnit::LookToTarget(const glm::vec3& pTargetPos) {
    const glm::vec3 own = mTrans->GetPosition();
    const float dx = pTargetPos.x - own.x;
    const float dz = pTargetPos.z - own.z;
    // Standing on the point gives no direction: keep the current facing.
    if (dx * dx + dz * dz < 1e-12f) return;
    const float yaw = eng::Trig::Atan2(dx, dz);
    mTrans->SetRotation(eng::Trig::AngleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

glm::vec3 SoldierUnit::AimRoundBases(const glm::vec3& pFrom, const glm::vec3& pTo) const {
    std::array<GroundBox, Basement::MAX_FOOTPRINTS> boxes;
    size_t count = 0;
    // Inside the physics step the bases' footprints hold for the whole step; outside it anything
    // may have moved them.
    const bool inStep = eng::Time::InFixedStep();
    for (GroupManager* group : {static_cast<GroupManager*>(ArmyManager::Instance()),
                                static_cast<GroupManager*>(EnemyManager::Instance())}) {
        const Basement* base = group ? group->MyBase.Get() : nullptr;
        if (!base) continue;
        // The unused tail of the array: the second base's boxes land behind the first's, and
        // neither can write past MAX_FOOTPRINTS.
        const std::span<GroundBox> room = std::span<GroundBox>(boxes).subspan(count);
        if (!inStep) {
            count += base->Footprints(room);
            continue;
        }
        const std::span<const GroundBox> cached = base->StepFootprints();
        const size_t taken = std::min(cached.size(), room.size());
        std::copy_n(cached.begin(), taken, room.begin());
        count += taken;
    }
    if (count == 0) return pTo;
    const eng::CapsuleCollider* capsule = mCollider.Get();
    // The detour is worked out on the ground plane, with world z carried as the vector's y. The
    // capsule radius tells it how wide the soldier is; without a capsule it counts as a point.
    const glm::vec2 aim = Detour::Aim(glm::vec2(pFrom.x, pFrom.z), glm::vec2(pTo.x, pTo.z),
                                      std::span<const GroundBox>(boxes.data(), count),
                                      capsule ? capsule->GetRadius() : 0.0f);
    return glm::vec3(aim.x, pTo.y, aim.y);
}

// Sets the facing and mVelocity for this step but moves nothing itself. The result is the
// direction times MoveSpeed times the step: at speed 30 and a step of 0.02 it has length 0.6,
// whatever the distance left.
void SoldierUnit::MoveToPos(float pDeltaTime) {
    const glm::vec3 p = RelativePos(mTrans->GetPosition());
    const glm::vec3 aim = AimRoundBases(p, mMovePos);
    LookToTarget(aim);
    glm::vec3 d = aim - p;
    d.y = 0.0f;
    const float len = glm::length(d);
    // At the goal the length is zero, and dividing by it would put NaN into the body's velocity.
    d = len > 0.0f ? d / len : glm::vec3(0.0f);
    mVelocity = d * MoveSpeed * pDeltaTime;
}

// Re-reads the target's place on every call, so a moving target is followed. This overwrites
// mMovePos, the field that also holds the assembly point. With the target gone or dead, mVelocity
// is left untouched.
void SoldierUnit::MoveToTarget(float pDeltaTime) {
    WarUnit* target = MoveTarget.Get();
    if (!target || target->IsDead()) return;
    mMovePos = target->RelativePos(mTrans->GetPosition());
    MoveToPos(pDeltaTime);
}

float SoldierUnit::AttackPeriod() {
    if (AtkInterval > 0.0f) return AtkInterval;
    // Zero and negative intervals both end here; the flag limits the warning to one per soldier.
    if (!mWarnedPeriod) {
        mWarnedPeriod = true;
        eng::Log::Warning("Soldier " + GetGameObject().GetName() + " has AtkInterval " + std::to_string(AtkInterval) +
                          ": attacking once per physics step");
    }
    return eng::Time::FIXED_DELTA_TIME;
}

void SoldierUnit::PrefetchFixedUpdate() const {
    // The state and the body live apart from the soldier, and the physics step between two of the
    // soldier's steps has pushed them out of the cache.
    eng::PrefetchLines(mFSM.GetCurrentState(), 1);
    eng::PrefetchLines(mBody.Block().get(), 1);
    eng::PrefetchLines(mBody.Raw(), 2);
}

// The order matters: the fall check comes first so that a soldier lost there runs no state, then
// the state chooses a velocity, and only then does the body receive it.
void SoldierUnit::FixedUpdate() {
    if (!IsDead() && mTrans && mTrans->GetPosition().y < FALL_LIMIT_Y) {
        LeaveFromBelowField();
        if (IsDestroyed() || IsDead()) return;
    }
    mFSM.Execute(eng::Time::FixedDeltaTime());
    // The name changes only with the state. The machine keeps each class's name, and copying it
    // into the reserved field allocates nothing in the middle of a fight.
    if (const void* state = mFSM.GetCurrentState(); state != mNamedState) {
        mNamedState = state;
        CurrentState.assign(mFSM.CurrentState());
    }
    // Replaces the body's whole velocity, the vertical part included. Clearing mVelocity
    // afterwards makes standing still the default for the next step.
    if (eng::Rigidbody* body = mBody.Get()) body->SetVelocity(mVelocity);
    mVelocity = glm::vec3(0.0f);
}

void SoldierUnit::OnCollisionEnter(eng::Collider& pOther) {
    WarUnit* unit = pOther.GetGameObject().GetComponent<WarUnit>();
    if (!unit || !Helper::IsAgainstGroup(GroupLayer(), unit->GroupLayer())) return;
    // One entry per unit, so the single erase in OnCollisionExit is enough to forget it.
    for (const auto& held : AttackTarget)
        if (held.Get() == unit) return;
    AttackTarget.emplace_back(unit);
}

void SoldierUnit::OnCollisionExit(eng::Collider& pOther) {
    WarUnit* unit = pOther.GetGameObject().GetComponent<WarUnit>();
    if (!unit || !Helper::IsAgainstGroup(GroupLayer(), unit->GroupLayer())) return;
    for (auto it = AttackTarget.begin(); it != AttackTarget.end(); ++it) {
        if (it->Get() == unit) {
            AttackTarget.erase(it);
            return;
        }
    }
}

// The effect template is loaded at the first death and kept in mDeadFx, so later deaths of this
// soldier skip the load. A missing template costs only the effect; the rest of the death goes on.
void SoldierUnit::HandleDie() {
    if (!mDeadFx) {
        const std::string path = std::string("Prefabs/FX/") + (GroupLayer() == LAYER_FRIEND ? "FriendDie" : "EnemyDie");
        mDeadFx = ResourceManager::Instance()->LoadRes(path);
    }
    if (mDeadFx) {
        eng::Ref<eng::GameObject> fx = eng::ObjectPool::Take(*mDeadFx);
        if (fx) {
            fx->GetTransform().SetPosition(mTrans->GetPosition());
            // The effect is a pooled object of its own, not a child, so it plays on after the
            // soldier is switched off below and is handed back after the delay.
            eng::ObjectPool::Release(*fx, DEAD_FX_SECONDS);
        }
    }
    AudioManager::Service().PlaySound(GroupLayer() == LAYER_FRIEND ? SoundType::Friend_Die : SoundType::Enemy_Die);
    SetACTrigger(SoldierACTrigger::TriggerIdle, 1.0f);
    // Drops the state before the object is switched off, so no state stays current on a dead
    // soldier.
    Freeze();
    if (eng::CapsuleCollider* capsule = mCollider.Get()) capsule->SetEnabled(false);
    GetGameObject().SetActive(false);
}

}  // namespace game
