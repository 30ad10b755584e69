#pragma once
#include <glm/glm.hpp>

namespace render {

// How the canvas fills the window: the 1080 x 1920 portrait reference is scaled uniformly to fit,
// and the canvas is that reference widened (or heightened) to the window's shape, so that it
// covers the whole window. Canvas points have their origin at the bottom left with Y up; window
// points at the top left with Y down.
struct CanvasLayout {
    glm::vec2 Window{540.0f, 960.0f};

    float Scale() const;
    // The canvas's size in canvas pixels (as eng::Canvas lays it out for a screen of this shape).
    glm::vec2 Size() const;
    glm::vec2 Origin() const;  // the canvas's top-left corner in the window
    glm::vec2 ToWindow(const glm::vec2& pCanvas) const;
    glm::vec2 ToCanvas(const glm::vec2& pWindow) const;
};

}  // namespace render
