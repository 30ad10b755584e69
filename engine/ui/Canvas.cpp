/*
 * Sizes the canvas to the screen's shape, holds one text scale for all canvases, and on Awake puts
 * its object on the interface layer and creates an EventSystem when none is live.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"

namespace eng {

glm::vec2 Canvas::SizeFor(const glm::vec2& pScreen) {
    const glm::vec2 reference = ReferenceResolution();
    // Written as negations so that NaN also falls back to the reference.
    if (!(pScreen.x > 0.0f) || !(pScreen.y > 0.0f)) return reference;
    // A 2160 x 1920 screen gives 2 across and 1 up; dividing by the smaller keeps the height at
    // 1920 and widens the canvas to 2160.
    const float across = pScreen.x / reference.x;
    const float up = pScreen.y / reference.y;
    // The axis that fits stays the reference's exactly, free of rounding.
    glm::vec2 size = pScreen / std::min(across, up);
    if (across <= up)
        size.x = reference.x;
    else
        size.y = reference.y;
    return glm::max(size, reference);
}

namespace {
float sTextScale = 1.0f;
}

float Canvas::TextScale() { return sTextScale; }

void Canvas::SetTextScale(float pScale) { sTextScale = pScale > 0.0f ? pScale : 1.0f; }

glm::vec2 Canvas::Size() {
    return SizeFor(glm::vec2(static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())));
}

void Canvas::Awake() {
    GetGameObject().SetLayer(EventSystem::UI_LAYER);
    if (!EventSystem::Current()) {
        Ref<GameObject> object = GameObject::Create("EventSystem");
        object->AddComponent<EventSystem>();
    }
}

}  // namespace eng
