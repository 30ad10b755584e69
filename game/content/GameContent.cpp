#include "game/content/GameContent.h"

#include "engine/core/SceneManager.h"

namespace game {

void GameContent::RegisterAll() {
    eng::SceneManager::Register(0, "Start", [] {});
    eng::SceneManager::Register(1, "Battle", [] {});
}

}  // namespace game
