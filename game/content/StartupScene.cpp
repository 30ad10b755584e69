#include "game/content/StartupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/InitLogic.h"
#include "game/publisher/util/LocalNotificationManager.h"

namespace game {

void StartupScene::Register() {
    eng::SceneManager::Register(0, "Start", [] {
        eng::Ref<eng::GameObject> init = eng::GameObject::Create("InitLogic");
        init->AddComponent<InitLogic>();
        // Here from the first frame on, so that every later loss of focus prepares the reminders.
        LocalNotificationManager::Instance()->Init();
    });
}

}  // namespace game
