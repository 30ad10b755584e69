#include "game/content/StartupScene.h"

#include "engine/core/SceneManager.h"

namespace game {

void StartupScene::Register() { eng::SceneManager::Register(0, "Start", [] {}); }

}  // namespace game
