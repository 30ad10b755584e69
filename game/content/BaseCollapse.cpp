/*
 * Waits until a started fight has no enemy soldiers left, then breaks the base and throws its
 * pieces outward. Update does the waiting and sets mCollapsed before it calls Collapse, so the
 * base falls once. Collapse crumbles the base first and then goes through its pieces and their
 * bodies.
 */
#include "game/content/BaseCollapse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/core/Random.h"
#include "engine/physics/FractureBody.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/Basement.h"
#include "game/battle/BreakableUnit.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GroupManager.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"

namespace game {
namespace {

using eng::Random;

// How hard the rubble is thrown: outward from the base's middle, upward, and spun.
constexpr float OUT_MIN = 0.6f, OUT_MAX = 2.4f;
constexpr float UP_MIN = 0.5f, UP_MAX = 2.2f;
constexpr float SPIN = 3.0f;

}  // namespace

void BaseCollapse::Update() {
    Basement* base = mBase.Get();
    if (mCollapsed || !base) return;
    const GameLogic* game = GameManager::Instance()->CurGame.Get();
    // The soldier count means nothing until the fight has started, so that is checked first. A won
    // game still passes, so the base falls even if the win was declared before this Update ran; a
    // lost game stops here.
    if (!game || !game->FightStarted() || (game->IsEnd && !game->IsWin)) return;
    if (EnemyManager::Service().SoldierCount() > 0) return;
    mCollapsed = true;
    Collapse(*base);
}

void BaseCollapse::Collapse(Basement& pBase) {
    pBase.Crumble();
    // Unseen, the rubble would only tumble for nobody (a third of a headless run's physics): it
    // stays asleep where the base stood.
    if (!eng::Presentation::IsShown()) return;
    const glm::vec3 middle = pBase.GetTransform().GetPosition();
    for (const eng::Ref<BreakableUnit>& ref : pBase.mBreakables) {
        BreakableUnit* piece = ref.Get();
        if (!piece) continue;
        piece->GetGameObject().SetLayerRecursively(LAYER_DEBRIS);
        for (eng::FractureBody* fracture : piece->GetGameObject().GetComponentsInChildren<eng::FractureBody>())
            for (eng::Rigidbody* body : fracture->GetBodies()) {
                glm::vec3 out = body->GetTransform().GetPosition() - middle;
                out.y = 0.0f;
                // A body right above or at the middle has no outward direction, and normalising a
                // zero vector would give NaN velocities, so it is sent along +Z.
                out = glm::length(out) > 1e-3f ? glm::normalize(out) : glm::vec3(0.0f, 0.0f, 1.0f);
                body->WakeUp();
                body->SetVelocity(out * Random::PresentationRange(OUT_MIN, OUT_MAX) +
                                  glm::vec3(0.0f, Random::PresentationRange(UP_MIN, UP_MAX), 0.0f));
                body->SetAngularVelocity(glm::vec3(Random::PresentationRange(-SPIN, SPIN),
                                                   Random::PresentationRange(-SPIN, SPIN),
                                                   Random::PresentationRange(-SPIN, SPIN)));
            }
    }
}

}  // namespace game
