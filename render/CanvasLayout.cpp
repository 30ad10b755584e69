#include "render/CanvasLayout.h"

#include <algorithm>

namespace render {

float CanvasLayout::Scale() const {
    if (Reference.x <= 0 || Reference.y <= 0) return 1.0f;
    return std::min(Window.x / Reference.x, Window.y / Reference.y);
}

glm::vec2 CanvasLayout::Origin() const { return (Window - Reference * Scale()) * 0.5f; }

glm::vec2 CanvasLayout::ToWindow(const glm::vec2& pCanvas) const {
    const float s = Scale();
    return Origin() + glm::vec2(pCanvas.x, Reference.y - pCanvas.y) * s;
}

glm::vec2 CanvasLayout::ToCanvas(const glm::vec2& pWindow) const {
    const float s = Scale();
    if (s <= 0.0f) return glm::vec2(0.0f);
    const glm::vec2 local = (pWindow - Origin()) / s;
    return {local.x, Reference.y - local.y};
}

}  // namespace render
