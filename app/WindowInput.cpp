#include "WindowInput.h"

#include <SDL.h>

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

eng::InputField* FieldAt(const glm::vec2& pCanvasPoint) {
    for (const eng::RaycastResult& hit : eng::EventSystem::RaycastAll(pCanvasPoint)) {
        if (eng::GameObject* o = hit.Object.Get()) {
            for (eng::Transform* t = &o->GetTransform(); t; t = t->GetParent())
                if (auto* f = t->GetGameObject().GetComponent<eng::InputField>()) return f;
        }
        return nullptr;  // only the topmost element counts
    }
    return nullptr;
}

bool SwipeKey(SDL_Keycode pKey) {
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
    eng::SwipeRecognizer::Swipe(d);
    return true;
}

}  // namespace

bool WindowInput::PressFight() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    game::PanelGame* panel = ui->GetUI<game::PanelGame>();
    if (!panel || !panel->IsOpened()) return false;
    for (eng::Button* b : {panel->mBtnFight.Get(), panel->mBtnFight2.Get()})
        if (b && b->GetGameObject().IsActiveInHierarchy() && b->IsInteractable()) return b->Click();
    return false;
}

bool WindowInput::CloseTopPanel() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    const std::vector<game::BasePanel*> panels = ui->OpenedPanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        game::BasePanel* p = *it;
        if (!p || !p->IsOpened()) continue;
        if (dynamic_cast<game::PanelMain*>(p)) return false;
        // Only the panels that close themselves; the in-level and result panels belong to the level.
        if (dynamic_cast<game::PanelSettings*>(p) || dynamic_cast<game::PanelDebug*>(p)) p->Close();
        return true;
    }
    return true;
}

void WindowInput::Press(const glm::vec2& pWindowPoint, const glm::vec2& pWindow) {
    const glm::vec2 c = ToCanvas(pWindowPoint, pWindow);
    eng::InputField* field = FieldAt(c);
    if (field != mCanvas.Focus()) {
        mCanvas.SetFocus(field);
        if (field)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    eng::EventSystem::PointerPress(c);
}

bool WindowInput::HandleAd(const SDL_Event& e, const glm::vec2& pWindow) {
    platform::AdNetwork& net = platform::AdNetwork::Get();
    const platform::ShowingAd* ad = net.Showing();
    render::AdView view;
    view.Elapsed = ad->Elapsed;
    view.WatchSeconds = ad->WatchSeconds;
    const bool closable = ad->Displayed && render::AdOverlay::CanClose(view);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && closable &&
                render::AdOverlay::HitsClose(pWindow, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}))
                net.CloseShowingAd();
            break;
        case SDL_FINGERDOWN:
            if (closable && render::AdOverlay::HitsClose(pWindow, {e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}))
                net.CloseShowingAd();
            break;
        case SDL_KEYDOWN:
            if (closable && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_RETURN)) net.CloseShowingAd();
            break;
        default: break;
    }
    // A drag that began before the ad must not end as a swipe on the board afterwards.
    if (mMouseDown || mFinger >= 0) {
        eng::EventSystem::ResetPointer();
        mMouseDown = false;
        mFinger = -1;
    }
    return true;
}

bool WindowInput::Handle(const SDL_Event& e, const glm::vec2& pWindow) {
    if (e.type == SDL_QUIT) return false;
    if (platform::AdNetwork::Get().Showing()) return HandleAd(e, pWindow);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            mMouseDown = true;
            Press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pWindow);
            break;
        case SDL_MOUSEMOTION:
            if (mMouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                eng::EventSystem::PointerMove(
                    ToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, pWindow));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !mMouseDown) break;
            mMouseDown = false;
            eng::EventSystem::PointerRelease(
                ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, pWindow));
            break;
        case SDL_FINGERDOWN:
            if (mFinger >= 0 || mMouseDown) break;  // one pointer at a time
            mFinger = static_cast<long long>(e.tfinger.fingerId);
            Press({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow);
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == mFinger)
                eng::EventSystem::PointerMove(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) != mFinger) break;
            mFinger = -1;
            eng::EventSystem::PointerRelease(ToCanvas({e.tfinger.x * pWindow.x, e.tfinger.y * pWindow.y}, pWindow));
            break;
        case SDL_TEXTINPUT:
            if (eng::InputField* f = mCanvas.Focus()) f->TypeText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            if (eng::InputField* f = mCanvas.Focus()) {
                // Keys type into the focused field; Enter or Escape ends the edit.
                if (key == SDLK_BACKSPACE) f->TypeText("\b");
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
                    mCanvas.SetFocus(nullptr);
                    SDL_StopTextInput();
                }
                break;
            }
            if (e.key.repeat) break;
            if (SwipeKey(key)) break;
            if (key == SDLK_SPACE) PressFight();
            if (key == SDLK_ESCAPE && !CloseTopPanel()) return false;
            break;
        }
        default: break;
    }
    return true;
}
