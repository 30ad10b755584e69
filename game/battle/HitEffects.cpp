#include "game/battle/HitEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "game/battle/WarUnit.h"
#include "game/foundation/ResourceManager.h"

namespace game {
namespace {

constexpr float CHEST = 0.6f;
constexpr float SKIN = 0.35f;   // about a body's radius: sparks on its surface, not inside
constexpr float REACH = 0.6f;   // never further from the striker than this
constexpr float FAR_AWAY = 50.0f;

}  // namespace

void HitEffects::Spark(const glm::vec3& pAt) {
    // A battle strikes sparks many times a second: the path is built once and the sparks come
    // from the pool, so a hit allocates nothing.
    static const std::string sPath(PATH_SPARK);
    std::shared_ptr<const eng::Template> spark = ResourceManager::Instance()->LoadRes(sPath);
    if (!spark) return;
    eng::Ref<eng::GameObject> fx = eng::ObjectPool::Take(*spark);
    if (!fx) return;
    fx->GetTransform().SetPosition(pAt);
    eng::ObjectPool::Release(*fx, SPARK_SECONDS);
}

void HitEffects::MeleeSpark(const glm::vec3& pFrom, WarUnit& pTarget) {
    // A soldier aims at its target's centre, at a base at a point inside its wall: either way the
    // blow lands a little in front of the striker, where the two bodies meet.
    glm::vec3 toward = pTarget.RelativePos(pFrom) - pFrom;
    toward.y = 0.0f;
    const float gap = glm::length(toward);
    if (gap > FAR_AWAY) return;  // a base whose colliders are off
    glm::vec3 at = pFrom;
    if (gap > 1e-3f) at += toward / gap * std::clamp(gap - SKIN, 0.0f, REACH);
    at.y += CHEST;
    Spark(at);
}

}  // namespace game
