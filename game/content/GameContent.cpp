/*
 * Runs the four registration steps one after another, scenes first and then templates, and keeps
 * no state of its own.
 */
#include "game/content/GameContent.h"

#include "game/content/BattleScene.h"
#include "game/content/BattleTemplates.h"
#include "game/content/BoardTemplates.h"
#include "game/content/StartupScene.h"

namespace game {

void GameContent::RegisterAll() {
    StartupScene::Register();
    BattleScene::Register();
    BattleTemplates::Register();
    BoardTemplates::Register();
}

}  // namespace game
