#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace eng {

void Canvas::Awake() {
    GetGameObject().SetLayer(EventSystem::UI_LAYER);
    if (!EventSystem::Current()) {
        Ref<GameObject> object = GameObject::Create("EventSystem");
        object->AddComponent<EventSystem>();
    }
}

}  // namespace eng
