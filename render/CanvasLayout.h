#pragma once
#include <glm/glm.hpp>

namespace render {

// How the 1080 x 1920 portrait canvas sits in the window: scaled uniformly to fit, centred.
// Canvas points have their origin at the bottom left with Y up; window points at the top left
// with Y down.
struct CanvasLayout {
    glm::vec2 Window{540.0f, 960.0f};
    glm::vec2 Reference{1080.0f, 1920.0f};

    float Scale() const;
    glm::vec2 Origin() const;  // the canvas's top-left corner in the window
    glm::vec2 ToWindow(const glm::vec2& pCanvas) const;
    glm::vec2 ToCanvas(const glm::vec2& pWindow) const;
};

}  // namespace render
