/*
 * Each frame, disables the text mesh on its own object while the current game's fight has started
 * and enables it otherwise, also when there is no manager or game.
 */
#include "game/content/BadgeUntilFight.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/TextMesh.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"

namespace game {

void BadgeUntilFight::Update() {
    GameManager* manager = GameManager::Instance();
    const GameLogic* logic = manager ? manager->CurGame.Get() : nullptr;
    const bool fighting = logic && logic->FightStarted();
    if (eng::TextMesh* text = GetGameObject().GetComponent<eng::TextMesh>()) text->SetEnabled(!fighting);
}

}  // namespace game
