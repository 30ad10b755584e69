/*
 * Translates SDL events into calls on the PlayerInput. Handle is the entry point: window events
 * are dealt with first, then a showing ad takes over the event, and otherwise mouse, touch and
 * keys become presses, moves, releases, text or swipes in canvas coordinates. One pointer is
 * followed at a time, held in mMouseDown or mFinger, and the canvas's focused field decides
 * whether keys type or play. A false result from Handle means the window should close.
 */
#include "WindowInput.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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

// False means the key is no direction, so that Handle can try its other meanings.
bool SwipeKey(SDL_Keycode pKey, PlayerInput& pPlayer) {
    eng::SwipeDirection d = eng::SwipeDirection::None;
    switch (pKey) {
        case SDLK_UP:
        case SDLK_w: d = eng::SwipeDirection::Up; break;
        case SDLK_DOWN:
        case SDLK_s: d = eng::SwipeDirection::Down; break;
        case SDLK_LEFT:
        case SDLK_a: d = eng::SwipeDirection::Left; break;
        case SDLK_RIGHT:
        case SDLK_d: d = eng::SwipeDirection::Right; break;
        default: return false;
    }
    pPlayer.Swipe(d);
    return true;
}

}  // namespace

// Focus and minimising reach the game, ads or not: it rests while the window is away.
void WindowInput::WindowEvent(Uint8 pEvent) {
    // Events not listed return at once and skip the drag check after the switch.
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
            if (eng::Application::IsMinimized()) mPlayer.WindowMinimized(false);
            break;
        default: return;
    }
    // The release of a drag held while leaving may never reach this window: coming back, the
    // next move would finish it as a swipe nobody made.
    if (!eng::Application::IsInFront()) DropDrag();
}

void WindowInput::DropDrag() {
    // Without a held pointer there is nothing to cancel, so this may be called on any event.
    if (!mMouseDown && mFinger < 0) return;
    // Cancelled and not released, because a release could complete a swipe. With both markers
    // cleared, a late button or finger release is ignored by Handle.
    mPlayer.CancelPointer();
    mMouseDown = false;
    mFinger = -1;
}

void WindowInput::Press(const glm::vec2& pWindowPoint, const glm::vec2& pWindow) {
    mPlayer.Press(ToCanvas(pWindowPoint, pWindow));
    eng::InputField* field = mPlayer.Focus();
    // Text input is switched only when the focus really changes; a second press in the same field
    // leaves it running.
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
    // The canvas and the player input each hold the focus, so both must let go of it together.
    mCanvas.SetFocus(nullptr);
    SDL_StopTextInput();
}

// Call only while an ad is showing: the pointer from Showing is used without a test.
bool WindowInput::HandleAd(const SDL_Event& e, const glm::vec2& pWindow) {
    platform::AdNetwork& net = platform::AdNetwork::Get();
    const platform::ShowingAd* ad = net.Showing();
    render::AdView view;
    view.Elapsed = ad->Elapsed;
    view.WatchSeconds = ad->WatchSeconds;
    // An ad that is not displayed yet cannot be closed, whatever its elapsed time.
    const bool closable = ad->Displayed && render::AdOverlay::CanClose(view);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger event below handles the same touch.
            if (e.button.which != SDL_TOUCH_MOUSEID && closable &&
                render::AdOverlay::HitsClose(pWindow, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}))
                mPlayer.CloseAd();
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is
            // 400.
            if (closable && render::AdOverlay::HitsClose(pWindow, {e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}))
                mPlayer.CloseAd();
            break;
        case SDL_KEYDOWN:
            if (closable && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_RETURN)) mPlayer.CloseAd();
            break;
        default: break;
    }
    // A drag that began before the ad must not end as a swipe on the board afterwards.
    DropDrag();
    // No event during an ad closes the window; Handle has already dealt with SDL_QUIT.
    return true;
}

bool WindowInput::Handle(const SDL_Event& e, const glm::vec2& pWindow) {
    if (e.type == SDL_QUIT) return false;
    // Comes before the ad check so that focus changes and minimising are noticed during an ad as
    // well.
    if (e.type == SDL_WINDOWEVENT) WindowEvent(e.window.event);
    // From here an ad swallows the event, so no tap or key meant for it reaches the board.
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
            // A button release without a tracked press is dropped, for instance when DropDrag
            // ended the drag in between.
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
            // Other fingers are ignored until the tracked one lifts.
            if (static_cast<long long>(e.tfinger.fingerId) == mFinger)
                mPlayer.Move(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) != mFinger) break;
            // Frees the pointer, so the next finger or mouse press can start a new one.
            mFinger = -1;
            mPlayer.Release(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_TEXTINPUT:
            if (mCanvas.Focus()) mPlayer.Text(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            // Checked before the swipe keys: otherwise typing w, a, s or d into a field would also
            // move the board.
            if (mCanvas.Focus()) {
                // Keys type into the focused field; Enter or Escape ends the edit.
                if (key == SDLK_BACKSPACE) mPlayer.Backspace();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) EndEdit();
                break;
            }
            // Holding an arrow key makes one swipe, not a stream of them. Backspace is handled
            // above this test, so it does repeat while held.
            if (e.key.repeat) break;
            if (SwipeKey(key, mPlayer)) break;
            if (key == SDLK_SPACE) mPlayer.Fight();
            // When the player input reports false for Escape, the key acts like closing the
            // window.
            if (key == SDLK_ESCAPE && !mPlayer.Escape()) return false;
            break;
        }
        default: break;
    }
    return true;
}
