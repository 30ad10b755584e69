#include "game/content/CameraLens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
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
        for (float dx : {-BODY_HALF_WIDTH, BODY_HALF_WIDTH})
            for (float y : {0.0f, top}) pOut.push_back(feet + glm::vec3(dx, y, 0.0f));
    }
}

float ScreenAspect() {
    const int w = eng::Device::ScreenWidth(), h = eng::Device::ScreenHeight();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
}

}  // namespace

float CameraLens::ForPitch(float pPitch) {
    const float along = std::clamp((pPitch - ACROSS_PITCH) / (OVER_BOARD_PITCH - ACROSS_PITCH), 0.0f, 1.0f);
    return ACROSS_FOV + (OVER_BOARD_FOV - ACROSS_FOV) * along;
}

CameraLens::Frame CameraLens::Framing(const glm::vec3& pEye, const glm::quat& pRotation, float pAspect,
                                     const std::vector<glm::vec3>& pPoints, float pWidest) {
    const Frame open{pWidest, 0.0f};
    if (pPoints.empty() || !(pAspect > 0.0f)) return open;
    const glm::vec3 right = pRotation * glm::vec3(1, 0, 0), up = pRotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = pRotation * glm::vec3(0, 0, 1);
    // Heights and widths as tangents of their angles off the camera's axis.
    float low = 1e9f, high = -1e9f, across = 0.0f;
    for (const glm::vec3& p : pPoints) {
        const glm::vec3 d = p - pEye;
        const float depth = glm::dot(d, forward);
        if (depth <= 0.1f) return open;
        const float h = glm::dot(d, up) / depth;
        low = std::min(low, h);
        high = std::max(high, h);
        across = std::max(across, std::fabs(glm::dot(d, right)) / depth);
    }
    // A picture narrower than the reference keeps the reference's width (the renderer widens its
    // vertical angle): its real vertical half-angle is larger than the reference's by this.
    const glm::vec2 reference = eng::Canvas::ReferenceResolution();
    const float design = reference.x / reference.y;
    const float widen = pAspect < design ? design / pAspect : 1.0f;
    const auto halfOf = [&](float pFov) { return std::tan(glm::radians(pFov) * 0.5f) * widen; };
    const float widest = halfOf(pWidest);
    float half = std::max((high - low) * 0.5f, across / pAspect) / (1.0f - MARGIN);
    half = std::clamp(half, std::min(halfOf(MIN_FOV), widest), widest);
    // The middle of the framed heights, kept so that the frame stays inside the open picture.
    const float middle = std::clamp((high + low) * 0.5f, -widest + half, widest - half);
    const float fov = glm::degrees(2.0f * std::atan(half / widen));
    return {fov, middle / half};
}

void CameraLens::LateUpdate() {
    eng::Camera* cam = GetGameObject().GetComponent<eng::Camera>();
    if (!cam) return;
    const eng::Transform& t = GetTransform();
    float pitch = t.GetEulerAngles().x;
    if (pitch > 180.0f) pitch -= 360.0f;
    Frame target{ForPitch(pitch), 0.0f};
    if (FightIsOn()) {
        mPoints.clear();
        AddLiving(ArmyManager::Instance(), mPoints);
        AddLiving(EnemyManager::Instance(), mPoints);
        target = Framing(t.GetPosition(), t.GetRotation(), ScreenAspect(), mPoints, target.Fov);
    }
    if (mFrame.Fov <= 0.0f) mFrame = target;
    const float rate = target.Fov > mFrame.Fov ? OPEN_RATE : CLOSE_RATE;
    const float step = 1.0f - std::exp(-rate * eng::Time::DeltaTime());
    mFrame.Fov += (target.Fov - mFrame.Fov) * step;
    mFrame.Shift += (target.Shift - mFrame.Shift) * step;
    cam->mFieldOfView = mFrame.Fov;
    cam->mLensShift = mFrame.Shift;
}

}  // namespace game
