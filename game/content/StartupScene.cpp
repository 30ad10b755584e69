#include "game/content/StartupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/InitLogic.h"

namespace game {

void StartupScene::Register() {
    eng::SceneManager::Register(0, "Start", [] {
        eng::Ref<eng::GameObject> init = eng::GameObject::Create("InitLogic");
        init->AddComponent<InitLogic>();
    });
}

}  // namespace game
