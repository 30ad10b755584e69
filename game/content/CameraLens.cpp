/*
 * Sets the camera's field of view from its pitch and eases a focus box, in tangents of the view
 * angle, towards what must stay visible. During a fight the living soldiers and the bursts still
 * flying become world points, which are projected into a target box; otherwise the target is the
 * widest view. The target's limits come from the field of view, so that is set first, and the
 * eased box carries over between frames.
 */
#include "game/content/CameraLens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"

namespace game {

namespace {

// Room above a head for a hurt soldier's bar.
constexpr float BAR_ROOM = 0.45f;
constexpr float BODY_HALF_WIDTH = 0.4f;
constexpr float BURST_REACH = 1.2f;

bool FightIsOn() {
    GameManager* manager = GameManager::Instance();
    const GameLogic* logic = manager ? manager->CurGame.Get() : nullptr;
    return logic && logic->FightStarted() && !logic->IsEnd;
}

void AddLiving(const GroupManager* pGroup, std::vector<glm::vec3>& pOut) {
    if (!pGroup) return;
    for (const eng::Ref<SoldierUnit>& ref : pGroup->mSoldierList) {
        const SoldierUnit* s = ref.Get();
        if (!s || s->IsDead() || !s->GetGameObject().IsActiveInHierarchy()) continue;
        const glm::vec3 feet = s->GetTransform().GetPosition();
        const float top = BattleTemplates::HeadHeight(s->Grade) + BAR_ROOM;
        // Four corners of an upright rectangle from the feet to the top of the bar; its width lies
        // along world x, whichever way the camera faces.
        for (float dx : {-BODY_HALF_WIDTH, BODY_HALF_WIDTH})
            for (float y : {0.0f, top}) pOut.push_back(feet + glm::vec3(dx, y, 0.0f));
    }
}

// A burst still flying (a soldier just fallen) stays in the picture with its spread.
void AddBursts(std::vector<glm::vec3>& pOut) {
    const double now = eng::Time::GameTime();
    for (const eng::ParticleBurst* b : eng::Runtime::FindObjectsOfType<eng::ParticleBurst>()) {
        if (b->mCount <= 0 || now - b->mStartTime > b->mLifetime) continue;
        const glm::vec3 at = b->GetTransform().GetPosition() + b->mOffset;
        // Half of speed times lifetime, capped: speed 4 over 0.5 s gives 1, while speed 8 gives 2
        // and is held at 1.2.
        const float reach = std::min(b->mSpeed * b->mLifetime * 0.5f, BURST_REACH);
        for (float dx : {-reach, reach})
            for (float dy : {-reach, reach}) pOut.push_back(at + glm::vec3(dx, dy, 0.0f));
    }
}

}  // namespace

float CameraLens::ForPitch(float pPitch) {
    // A pitch of 57.5 lies halfway between the keys and gives 68 degrees.
    const float along = std::clamp((pPitch - ACROSS_PITCH) / (OVER_BOARD_PITCH - ACROSS_PITCH), 0.0f, 1.0f);
    return ACROSS_FOV + (OVER_BOARD_FOV - ACROSS_FOV) * along;
}

bool CameraLens::FocusOn(const glm::vec3& pEye, const glm::quat& pRotation, const std::vector<glm::vec3>& pPoints,
                         glm::vec3& pBox) {
    if (pPoints.empty()) return false;
    const glm::vec3 right = pRotation * glm::vec3(1, 0, 0), up = pRotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = pRotation * glm::vec3(0, 0, 1);
    glm::vec3 box(0.0f, 1e9f, -1e9f);
    for (const glm::vec3& p : pPoints) {
        const glm::vec3 d = p - pEye;
        const float depth = glm::dot(d, forward);
        // Dividing by a depth near or below zero would blow up or flip the tangents, so one such
        // point rejects the whole set and pBox stays untouched.
        if (depth <= 0.1f) return false;
        const float h = glm::dot(d, up) / depth;
        box.x = std::max(box.x, std::fabs(glm::dot(d, right)) / depth);
        box.y = std::min(box.y, h);
        box.z = std::max(box.z, h);
    }
    pBox = box;
    return true;
}

void CameraLens::LateUpdate() {
    eng::Camera* cam = GetGameObject().GetComponent<eng::Camera>();
    if (!cam) return;
    const eng::Transform& t = GetTransform();
    float pitch = t.GetEulerAngles().x;
    // Angles past 180 are upward tilts: 350 becomes -10, which ForPitch holds at the shallow key.
    if (pitch > 180.0f) pitch -= 360.0f;
    cam->mFieldOfView = ForPitch(pitch);
    cam->mMinFieldOfView = MIN_FOV;
    // Out of a fight the focus opens to the widest picture (any window shape), and no further, so
    // that the next closing starts at once.
    const float open = std::tan(glm::radians(cam->mFieldOfView) * 0.5f);
    glm::vec3 target(3.0f * open, -open, open);
    if (FightIsOn()) {
        mPoints.clear();
        AddLiving(ArmyManager::Instance(), mPoints);
        AddLiving(EnemyManager::Instance(), mPoints);
        AddBursts(mPoints);
        glm::vec3 box;
        // With no points, or one too near the eye, the wide target stays.
        if (FocusOn(t.GetPosition(), t.GetRotation(), mPoints, box)) target = box;
    }
    target = glm::clamp(target, glm::vec3(0.0f, -open, -open), glm::vec3(3.0f * open, open, open));
    // The first frame takes the target as it is, having nothing to ease from.
    if (!mHasBox) mBox = target;
    mHasBox = true;
    const float dt = eng::Time::DeltaTime();
    const auto ease = [dt](float pFrom, float pTo, bool pGrows) {
        // The exponential keeps the pace independent of frame rate: in 1/60 s growing covers about
        // 18% of the gap, shrinking about 3%.
        return pFrom + (pTo - pFrom) * (1.0f - std::exp(-(pGrows ? OPEN_RATE : CLOSE_RATE) * dt));
    };
    mBox.x = ease(mBox.x, target.x, target.x > mBox.x);
    // The lower edge grows downwards, so its comparison is reversed.
    mBox.y = ease(mBox.y, target.y, target.y < mBox.y);
    mBox.z = ease(mBox.z, target.z, target.z > mBox.z);
    cam->mHasFocus = true;
    cam->mFocus = mBox;
}

}  // namespace game
