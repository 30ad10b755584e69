/*
 * Maps points between canvas and window with one uniform scale and a centring offset, flipping Y
 * on the way, so ToCanvas undoes ToWindow.
 */
#include "render/CanvasLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace render {

float CanvasLayout::Scale() const {
    const glm::vec2 reference = eng::Canvas::ReferenceResolution();
    return std::min(Window.x / reference.x, Window.y / reference.y);
}

glm::vec2 CanvasLayout::Size() const { return eng::Canvas::SizeFor(Window); }

glm::vec2 CanvasLayout::Origin() const { return (Window - Size() * Scale()) * 0.5f; }

glm::vec2 CanvasLayout::ToWindow(const glm::vec2& pCanvas) const {
    const float s = Scale();
    return Origin() + glm::vec2(pCanvas.x, Size().y - pCanvas.y) * s;
}

glm::vec2 CanvasLayout::ToCanvas(const glm::vec2& pWindow) const {
    const float s = Scale();
    // A window without width or height has scale 0, and dividing by it would give no usable point.
    if (s <= 0.0f) return glm::vec2(0.0f);
    const glm::vec2 local = (pWindow - Origin()) / s;
    return {local.x, Size().y - local.y};
}

}  // namespace render
