/*
 * Carries each player action to the engine in two steps: the action is appended to the recording,
 * if one is set, and then takes effect. Apply maps a recorded event back to the same methods, so a
 * playback follows the path of live input. Act sits above them: it picks a method by the panel on
 * top and records nothing itself, so the recording holds the outcome and not the key. Typing
 * depends on the last press, which sets mFocus; text and backspace go to that field until another
 * press or EndEdit changes it.
 */
#include "PlayerInput.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SwipeRecognizer.h"
#include "engine/ui/UIFocus.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/UIManager.h"
#include "platform/AdNetwork.h"

namespace {

using Kind = Replay::Event::Kind;

// Climbs from the hit object through its parents, so a press on a child of a field, such as its
// label, still finds the field.
eng::InputField* FieldAt(const glm::vec2& pCanvasPoint) {
    for (const eng::RaycastResult& hit : eng::EventSystem::RaycastAll(pCanvasPoint)) {
        // When the hit's object is gone the search ends with null as well; it doesn't go on to the
        // next hit.
        if (eng::GameObject* o = hit.Object.Get()) {
            for (eng::Transform* t = &o->GetTransform(); t; t = t->GetParent())
                if (auto* f = t->GetGameObject().GetComponent<eng::InputField>()) return f;
        }
        return nullptr;  // only the topmost element counts
    }
    return nullptr;
}

Replay::Event At(Kind pKind, const glm::vec2& pPoint) {
    Replay::Event e;
    e.What = pKind;
    e.Point = pPoint;
    return e;
}

// For kinds that carry no point. Callers that need a direction, a text or a flag fill it in before
// recording.
Replay::Event Plain(Kind pKind) { return At(pKind, glm::vec2(0.0f)); }

// The focus follows the panels opened since the last frame before a key moves it.
void SyncFocus() {
    if (game::UIManager* ui = game::UIManager::Instance()) ui->SyncFocus();
}

eng::SwipeDirection DirectionOf(InputAction pAction) {
    switch (pAction) {
        case InputAction::Up: return eng::SwipeDirection::Up;
        case InputAction::Down: return eng::SwipeDirection::Down;
        case InputAction::Left: return eng::SwipeDirection::Left;
        case InputAction::Right: return eng::SwipeDirection::Right;
        default: return eng::SwipeDirection::None;
    }
}

template <typename T>
bool TopIs() {
    game::UIManager* ui = game::UIManager::Instance();
    // With no panel open the cast is given null and yields null, so the answer is false.
    return ui && dynamic_cast<T*>(ui->TopOpened()) != nullptr;
}

}  // namespace

void PlayerInput::Record(const Replay::Event& pEvent) {
    if (mRecording) mRecording->push_back(pEvent);
}

void PlayerInput::Press(const glm::vec2& pCanvas) {
    Record(At(Kind::Press, pCanvas));
    // Looked up before the press is delivered, while the canvas is still as the player saw it. A
    // press outside every field gives null, which ends typing into the previous one.
    mFocus = FieldAt(pCanvas);
    eng::EventSystem::PointerPress(pCanvas);
}

void PlayerInput::Move(const glm::vec2& pCanvas) {
    Record(At(Kind::Move, pCanvas));
    eng::EventSystem::PointerMove(pCanvas);
}

void PlayerInput::Release(const glm::vec2& pCanvas) {
    Record(At(Kind::Release, pCanvas));
    eng::EventSystem::PointerRelease(pCanvas);
}

void PlayerInput::Swipe(eng::SwipeDirection pDirection) {
    Replay::Event e = Plain(Kind::Swipe);
    e.Direction = pDirection;
    Record(e);
    eng::SwipeRecognizer::Swipe(pDirection);
}

void PlayerInput::Fight() {
    Record(Plain(Kind::Fight));
    // The result is dropped: the event is recorded even when no fight button could be clicked, and
    // a playback then does the same nothing.
    PressFight();
}

bool PlayerInput::Escape() {
    // Recorded before the outcome is known, so an escape that quits is in the recording too and
    // makes Apply return false.
    Record(Plain(Kind::Escape));
    return CloseTopPanel();
}

// The choice is made here, at input time. For example, Fight outside a level is recorded as
// Confirm, and a playback repeats Confirm without testing the panels again.
bool PlayerInput::Act(InputAction pAction) {
    switch (pAction) {
        case InputAction::None: return true;
        case InputAction::Up:
        case InputAction::Down:
        case InputAction::Left:
        case InputAction::Right:
            // A panel opened over the level makes InLevel false, so the directions then move the
            // focus and leave the board alone.
            if (InLevel())
                Swipe(DirectionOf(pAction));
            else
                FocusMove(DirectionOf(pAction));
            return true;
        case InputAction::Press: Confirm(); return true;
        case InputAction::Back: return Escape();
        case InputAction::Fight:
            if (InLevel())
                Fight();
            else
                Confirm();
            return true;
        case InputAction::Next: FocusNext(); return true;
        case InputAction::Previous: FocusPrevious(); return true;
        case InputAction::Pause:
            // The pause panel needs its own test because InLevel is false while it is on top.
            // Escape pauses in the first case and resumes in the second.
            if (InLevel() || TopIs<game::PanelPause>()) return Escape();
            Confirm();
            return true;
    }
    // Reached by a value that no case names; it counts as handled, not as a request to quit.
    return true;
}

void PlayerInput::FocusNext() {
    Record(Plain(Kind::FocusNext));
    // Apply comes through here too, so a playback brings the focus up to date at the same point as
    // the live run did.
    SyncFocus();
    eng::UIFocus::Next();
}

void PlayerInput::FocusPrevious() {
    Record(Plain(Kind::FocusPrevious));
    SyncFocus();
    eng::UIFocus::Previous();
}

void PlayerInput::FocusMove(eng::SwipeDirection pDirection) {
    Replay::Event e = Plain(Kind::FocusMove);
    e.Direction = pDirection;
    Record(e);
    SyncFocus();
    eng::UIFocus::Move(pDirection);
}

void PlayerInput::Confirm() {
    Record(Plain(Kind::Confirm));
    SyncFocus();
    eng::UIFocus::Press();
}

void PlayerInput::Text(const std::string& pText) {
    // Recorded whether or not a field has the focus; without one the text goes nowhere, live and
    // in playback alike.
    Record([&] {
        Replay::Event e = Plain(Kind::Text);
        e.Text = pText;
        return e;
    }());
    if (eng::InputField* f = mFocus.Get()) f->TypeText(pText);
}

void PlayerInput::Backspace() {
    Record(Plain(Kind::Backspace));
    // Deletion travels as a backspace character through the same call as typed text.
    if (eng::InputField* f = mFocus.Get()) f->TypeText("\b");
}

void PlayerInput::EndEdit() {
    Record(Plain(Kind::EndEdit));
    // Later text and backspaces are still recorded, but reach no field until a press lands on one.
    mFocus = nullptr;
}

void PlayerInput::CloseAd() {
    Record(Plain(Kind::AdClose));
    platform::AdNetwork::Get().CloseShowingAd();
}

void PlayerInput::CancelPointer() {
    Record(Plain(Kind::Cancel));
    // Only the pointer is reset: mFocus stays, so typing can go on after a cancelled press.
    eng::EventSystem::ResetPointer();
}

void PlayerInput::Screen(int pWidth, int pHeight) {
    // The size travels in Point as floats. Floats hold whole numbers exactly up to 16777216, so
    // 1920 by 1080 comes back unchanged when Apply casts it to int.
    Record(At(Kind::Screen, glm::vec2(static_cast<float>(pWidth), static_cast<float>(pHeight))));
    eng::Device::SetScreenSize(pWidth, pHeight);
}

void PlayerInput::WindowFocus(bool pHasFocus) {
    Replay::Event e = Plain(Kind::Focus);
    e.On = pHasFocus;
    Record(e);
    eng::Application::SetFocus(pHasFocus);
}

void PlayerInput::WindowMinimized(bool pMinimized) {
    Replay::Event e = Plain(Kind::Minimized);
    e.On = pMinimized;
    Record(e);
    eng::Application::SetMinimized(pMinimized);
}

// Only Escape can make this false. The methods called here record as usual, so a playback with a
// recording set writes its events again, except Dump, which calls none of them. There is no
// default case: a new Kind does nothing here until it gets its own.
bool PlayerInput::Apply(const Replay::Event& pEvent) {
    switch (pEvent.What) {
        case Kind::Screen: Screen(static_cast<int>(pEvent.Point.x), static_cast<int>(pEvent.Point.y)); break;
        case Kind::Press: Press(pEvent.Point); break;
        case Kind::Move: Move(pEvent.Point); break;
        case Kind::Release: Release(pEvent.Point); break;
        case Kind::Swipe: Swipe(pEvent.Direction); break;
        case Kind::Fight: Fight(); break;
        case Kind::Escape: return Escape();
        case Kind::Text: Text(pEvent.Text); break;
        case Kind::Backspace: Backspace(); break;
        case Kind::EndEdit: EndEdit(); break;
        case Kind::AdClose: CloseAd(); break;
        case Kind::Cancel: CancelPointer(); break;
        case Kind::Focus: WindowFocus(pEvent.On); break;
        case Kind::Minimized: WindowMinimized(pEvent.On); break;
        case Kind::Dump: break;  // not an input: the playback prints it
        case Kind::FocusNext: FocusNext(); break;
        case Kind::FocusPrevious: FocusPrevious(); break;
        case Kind::FocusMove: FocusMove(pEvent.Direction); break;
        case Kind::Confirm: Confirm(); break;
    }
    return true;
}

bool PlayerInput::PressFight() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    game::PanelGame* panel = ui->GetUI<game::PanelGame>();
    if (!panel || !panel->IsOpened()) return false;
    // The first button that is active and interactable decides the result; the second is not tried
    // after it, so one call clicks at most one button.
    for (eng::Button* b : {panel->mBtnFight.Get(), panel->mBtnFight2.Get()})
        if (b && b->GetGameObject().IsActiveInHierarchy() && b->IsInteractable()) return b->Click();
    return false;
}

bool PlayerInput::InLevel() { return TopIs<game::PanelGame>(); }

// Acts on the last opened panel in the list and returns there, so one call goes back one step.
// False, the sign to quit, comes when there is no UI manager or when the main panel can't open the
// quit question.
bool PlayerInput::CloseTopPanel() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    // A local list, so opening or closing a panel below doesn't disturb the loop.
    const std::vector<game::BasePanel*> panels = ui->OpenedPanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        game::BasePanel* p = *it;
        if (!p || !p->IsOpened()) continue;
        // Leaving is asked first; asked again, the answer is to stay.
        if (dynamic_cast<game::PanelMain*>(p)) return ui->OpenUI<game::PanelQuit>() != nullptr;
        if (dynamic_cast<game::PanelQuit*>(p)) {
            ui->CloseUI<game::PanelQuit>();
            return true;
        }
        // During a level Escape pauses it, and on the pause panel resumes it.
        if (dynamic_cast<game::PanelGame*>(p)) {
            ui->OpenUI<game::PanelPause>();
            return true;
        }
        if (dynamic_cast<game::PanelPause*>(p)) {
            ui->CloseUI<game::PanelPause>();
            return true;
        }
        // Only the panels that close themselves; the result panels belong to the level.
        if (dynamic_cast<game::PanelSettings*>(p) || dynamic_cast<game::PanelDebug*>(p)) p->Close();
        // Any other panel stays open and swallows the escape, so it neither quits nor reaches a
        // panel beneath.
        return true;
    }
    // No panel is open: there is nothing to close, and that is not taken as quitting.
    return true;
}
