#pragma once
#include <cstdint>
#include <map>

#include <glm/glm.hpp>

#include "KeyBindings.h"
#include "PlayerInput.h"
#include "StickSwipe.h"

union SDL_Event;
struct _SDL_GameController;

namespace render {
class CanvasDrawer;
}

// Turns SDL input into the player's actions: mouse drags and touches become pointer events (and
// so taps, clicks and swipes); keys become actions through the key bindings (arrows and W/A/S/D
// swipe during a level and move the focus elsewhere, Tab and Shift+Tab walk the focus, Enter
// presses the focused button, Space the fight button, Escape goes back one step); game
// controllers, plugged in at any time, do the same with the stick or d-pad, A (press), B (back),
// Start (pause) and the shoulder buttons (focus). Typed text goes to the focused input field.
// While an ad is on screen every input goes to the ad instead. Losing the focus and minimising
// pause the game until the window is back; leaving drops a drag in progress.
class WindowInput {
public:
    explicit WindowInput(render::CanvasDrawer& pCanvas) : mCanvas(pCanvas) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    KeyBindings& Keys() { return mKeys; }
    // Game controllers open now.
    int PadCount() const { return static_cast<int>(mPads.size()); }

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
    bool HandleKey(const SDL_Event& pEvent);
    bool HandlePad(const SDL_Event& pEvent);

    struct Pad {
        _SDL_GameController* Controller = nullptr;
        StickSwipe Stick;
    };

    render::CanvasDrawer& mCanvas;
    PlayerInput mPlayer;
    KeyBindings mKeys;
    std::map<int, Pad> mPads;  // by joystick instance id
    bool mMouseDown = false;
    long long mFinger = -1;
};
