#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "PlayerInput.h"

union SDL_Event;

namespace render {
class CanvasDrawer;
}

// Turns SDL input into the player's actions: mouse drags and touches become pointer events (and
// so taps, clicks and swipes), arrow keys and W/A/S/D swipes, Space presses whichever fight button
// is shown, Escape closes the top panel, pauses a level (and resumes it) or quits from the main
// panel, typed text goes to the focused input field. While an ad is on screen every input goes to the ad instead. Losing the
// focus and minimising pause the game until the window is back; leaving drops a drag in progress.
class WindowInput {
public:
    explicit WindowInput(render::CanvasDrawer& pCanvas) : mCanvas(pCanvas) {}

    // pWindow: the window's size in the units of mouse positions. Returns false when the player
    // asked to quit.
    bool Handle(const SDL_Event& pEvent, const glm::vec2& pWindow);

    PlayerInput& Player() { return mPlayer; }

private:
    void Press(const glm::vec2& pWindowPoint, const glm::vec2& pWindow);
    void EndEdit();
    bool HandleAd(const SDL_Event& pEvent, const glm::vec2& pWindow);
    void WindowEvent(std::uint8_t pEvent);
    // Forgets a press in progress without releasing it: no tap, click or swipe comes of it.
    void DropDrag();

    render::CanvasDrawer& mCanvas;
    PlayerInput mPlayer;
    bool mMouseDown = false;
    long long mFinger = -1;
};
