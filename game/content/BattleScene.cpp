#include "game/content/BattleScene.h"

#include "engine/core/SceneManager.h"

namespace game {

void BattleScene::Register() { eng::SceneManager::Register(1, "Battle", [] {}); }

}  // namespace game
