/*
 * Routes SDL events to the player and keeps the state of drags, pads and text focus in step.
 * Handle is the entry: quitting returns at once, window events are passed on, then a showing ad
 * takes the event through HandleAd; otherwise it goes by type to the pointer cases, HandleKey or
 * HandlePad. A press sets mMouseDown or mFinger, and later moves and releases count only while it
 * is set, so once DropDrag has cleared both a late release does nothing. The player and the canvas
 * each hold the text focus, and Press and EndEdit change the two together.
 */
#include "WindowInput.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/UIManager.h"
#include "platform/AdNetwork.h"
#include "render/AdOverlay.h"
#include "render/CanvasDrawer.h"
#include "render/CanvasLayout.h"

namespace {

glm::vec2 ToCanvas(const glm::vec2& pPoint, const glm::vec2& pWindow) {
    return render::CanvasLayout{pWindow}.ToCanvas(pPoint);
}

// A pad's buttons as the keys they stand for.
InputAction PadAction(Uint8 pButton) {
    switch (pButton) {
        case SDL_CONTROLLER_BUTTON_A: return InputAction::Press;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return InputAction::Back;
        case SDL_CONTROLLER_BUTTON_START: return InputAction::Pause;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return InputAction::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return InputAction::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return InputAction::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return InputAction::Right;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return InputAction::Previous;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return InputAction::Next;
        default: return InputAction::None;
    }
}

InputAction StickAction(eng::SwipeDirection pDirection) {
    switch (pDirection) {
        case eng::SwipeDirection::Up: return InputAction::Up;
        case eng::SwipeDirection::Down: return InputAction::Down;
        case eng::SwipeDirection::Left: return InputAction::Left;
        case eng::SwipeDirection::Right: return InputAction::Right;
        default: return InputAction::None;
    }
}

// 32767 gives 1 and 0 gives 0; the lowest value, -32768, falls just below -1.
float AxisShare(Sint16 pValue) { return static_cast<float>(pValue) / 32767.0f; }

}  // namespace

// Focus and minimising reach the game, ads or not: it rests while the window is away.
void WindowInput::WindowEvent(Uint8 pEvent) {
    switch (pEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST: mPlayer.WindowFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // A window with the focus is on screen, whether or not its restoring was reported.
            if (eng::Application::IsMinimized()) mPlayer.WindowMinimized(false);
            mPlayer.WindowFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: mPlayer.WindowMinimized(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising is also reported for a window that was not minimised, and then there is
            // nothing to undo.
            if (eng::Application::IsMinimized()) mPlayer.WindowMinimized(false);
            break;
        // Moves, resizes and the like return here, past the check below, so they leave a drag
        // alone.
        default: return;
    }
    // The release of a drag held while leaving may never reach this window: coming back, the
    // next move would finish it as a swipe nobody made.
    if (!eng::Application::IsInFront()) DropDrag();
}

// Open controllers belong to SDL's controller subsystem, so this object has to be destroyed before
// SDL shuts that down.
WindowInput::~WindowInput() {
    for (auto& [id, pad] : mPads) SDL_GameControllerClose(pad.Controller);
}

bool WindowInput::HandleKey(const SDL_Event& e) {
    const SDL_Keycode key = e.key.keysym.sym;
    if (mCanvas.Focus()) {
        // Keys type into the focused field; Enter or Escape ends the edit.
        if (key == SDLK_BACKSPACE) mPlayer.Backspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) EndEdit();
        // Keys are swallowed while editing, so that typing a W or a space does not also trigger
        // its binding.
        return true;
    }
    // Holding a key acts once. The check comes after the edit branch, so a held Backspace keeps
    // deleting.
    if (e.key.repeat) return true;
    // Bindings are looked up by SDL's key name and the Shift state. Act's result becomes Handle's,
    // where false means quit.
    return mPlayer.Act(mKeys.ActionOf(SDL_GetKeyName(key), (e.key.keysym.mod & KMOD_SHIFT) != 0));
}

bool WindowInput::HandlePad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a device index; in the removal, button and axis events it
            // is the joystick instance id. mPads is therefore keyed by the instance id, read once
            // the controller is open.
            if (!SDL_IsGameController(e.cdevice.which)) break;
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                eng::Log::Warning(std::string("A game controller cannot be opened: ") + SDL_GetError());
                break;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // Controllers present at the start are reported too, and one may be reported twice.
            if (mPads.count(id)) {
                // Opening an open controller again returns the same one with its reference count
                // raised. This close gives the extra reference back and leaves the stored one
                // open.
                SDL_GameControllerClose(controller);
                break;
            }
            mPads[id].Controller = controller;
            // SDL may return null here, which must not be added to a std::string.
            const char* name = SDL_GameControllerName(controller);
            eng::Log::Info(std::string("Game controller: ") + (name ? name : "unnamed"));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = mPads.find(e.cdevice.which);
            if (it == mPads.end()) break;
            SDL_GameControllerClose(it->second.Controller);
            mPads.erase(it);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // The button ends the edit and still acts: B in a field closes the edit and then sends
            // Back.
            if (mCanvas.Focus()) EndEdit();
            return mPlayer.Act(PadAction(e.cbutton.button));
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = mPads.find(e.caxis.which);
            if (it == mPads.end()) break;
            // The right stick and the triggers report motion here too, and must not feed the
            // swipe.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            SDL_GameController* c = it->second.Controller;
            // The event carries one axis but a direction needs both, so the current pair is read
            // from the controller. Each pad has its own Stick, so the movements of two pads do not
            // mix.
            const eng::SwipeDirection d =
                it->second.Stick.Update(AxisShare(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                                        AxisShare(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
            return mPlayer.Act(StickAction(d));
        }
        default: break;
    }
    return true;
}

void WindowInput::DropDrag() {
    // With no press held there is nothing to cancel, so HandleAd can call this on each event.
    if (!mMouseDown && mFinger < 0) return;
    mPlayer.CancelPointer();
    mMouseDown = false;
    mFinger = -1;
}

void WindowInput::Press(const glm::vec2& pWindowPoint, const glm::vec2& pWindow) {
    mPlayer.Press(ToCanvas(pWindowPoint, pWindow));
    eng::InputField* field = mPlayer.Focus();
    // The press may have moved the focus to a field, to another one or to none. Comparing with the
    // canvas keeps text input from being started or stopped again by a press that changes nothing.
    if (field != mCanvas.Focus()) {
        mCanvas.SetFocus(field);
        if (field)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void WindowInput::EndEdit() {
    mPlayer.EndEdit();
    mCanvas.SetFocus(nullptr);
    SDL_StopTextInput();
}

bool WindowInput::HandleAd(const SDL_Event& e, const glm::vec2& pWindow) {
    platform::AdNetwork& net = platform::AdNetwork::Get();
    // Handle calls this only while an ad is showing, so the pointer is not null here.
    const platform::ShowingAd* ad = net.Showing();
    render::AdView view;
    view.Elapsed = ad->Elapsed;
    view.WatchSeconds = ad->WatchSeconds;
    // Each way of closing below depends on this flag: the ad must be on display and the overlay
    // must allow closing at its elapsed time.
    const bool closable = ad->Displayed && render::AdOverlay::CanClose(view);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID. The finger case
            // handles those, so one touch does not count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && closable &&
                render::AdOverlay::HitsClose(pWindow, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}))
                mPlayer.CloseAd();
            break;
        case SDL_FINGERDOWN:
            // Finger positions are shares of the window: an x of 0.5 in a window 800 wide is 400.
            if (closable && render::AdOverlay::HitsClose(pWindow, {e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}))
                mPlayer.CloseAd();
            break;
        case SDL_KEYDOWN:
            if (closable && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_RETURN)) mPlayer.CloseAd();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (closable && (e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_B))
                mPlayer.CloseAd();
            break;
        case SDL_CONTROLLERDEVICEADDED:
        // Pads are still opened and closed during an ad; an addition skipped here would leave the
        // pad unopened afterwards.
        case SDL_CONTROLLERDEVICEREMOVED: HandlePad(e); break;
        default: break;
    }
    // A drag that began before the ad must not end as a swipe on the board afterwards.
    DropDrag();
    return true;
}

bool WindowInput::Handle(const SDL_Event& e, const glm::vec2& pWindow) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_WINDOWEVENT) WindowEvent(e.window.event);
    if (platform::AdNetwork::Get().Showing()) return HandleAd(e, pWindow);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            mMouseDown = true;
            Press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pWindow);
            break;
        case SDL_MOUSEMOTION:
            if (mMouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                mPlayer.Move(
                    ToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, pWindow));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !mMouseDown) break;
            mMouseDown = false;
            mPlayer.Release(
                ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pWindow));
            break;
        case SDL_FINGERDOWN:
            if (mFinger >= 0 || mMouseDown) break;  // one pointer at a time
            mFinger = static_cast<long long>(e.tfinger.fingerId);
            Press({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow);
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == mFinger)
                mPlayer.Move(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_FINGERUP:
            // Other fingers are ignored until the tracked one lifts, which frees mFinger for the
            // next touch.
            if (static_cast<long long>(e.tfinger.fingerId) != mFinger) break;
            mFinger = -1;
            mPlayer.Release(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_TEXTINPUT:
            if (mCanvas.Focus()) mPlayer.Text(e.text.text);
            break;
        case SDL_KEYDOWN: return HandleKey(e);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: return HandlePad(e);
        default: break;
    }
    return true;
}
