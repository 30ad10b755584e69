#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "InputAction.h"
#include "Replay.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

// What a player can do to the game, in canvas units and game terms: the one door through which
// the window's input reaches the engine, and through which a replay plays it back. Each action
// is written to the recording, when there is one, as it happens.
class PlayerInput {
public:
    // Where the actions are recorded; nothing is when null.
    void SetRecording(std::vector<Replay::Event>* pPending) { mRecording = pPending; }

    // A pointer pressed at pCanvas; the input field under it, if any, takes the typing.
    void Press(const glm::vec2& pCanvas);
    void Move(const glm::vec2& pCanvas);
    void Release(const glm::vec2& pCanvas);
    void Swipe(eng::SwipeDirection pDirection);
    // Presses whichever fight button is shown.
    void Fight();
    // Goes back one step: closes the top panel, pauses the level (and resumes it on the pause
    // panel), or asks whether to leave (on the main panel); false when it means quitting.
    bool Escape();
    // A key's or a pad button's action, as the top panel takes it: during a level the directions
    // swipe the board, elsewhere they move the focus; fight and pause press the focused button
    // outside a level. False when it means quitting.
    bool Act(InputAction pAction);
    // The keyboard's focus: to the next or previous button, to the nearest one that way, and a
    // press of the focused button.
    void FocusNext();
    void FocusPrevious();
    void FocusMove(eng::SwipeDirection pDirection);
    void Confirm();
    void Text(const std::string& pText);
    void Backspace();
    // Ends the edit of the focused field.
    void EndEdit();
    // Closes the ad on screen.
    void CloseAd();
    // Forgets a press in progress, so that it ends as no swipe and no click.
    void CancelPointer();
    // The window's size changed (the game's camera and layout follow it).
    void Screen(int pWidth, int pHeight);
    // The window gained or lost the input focus, was minimised or came back: the game pauses
    // while it is not in front.
    void WindowFocus(bool pHasFocus);
    void WindowMinimized(bool pMinimized);

    // Plays one recorded action; false when it quits.
    bool Apply(const Replay::Event& pEvent);

    eng::InputField* Focus() const { return mFocus.Get(); }

    // Space's action; false when no fight button is shown.
    static bool PressFight();
    // Escape's action; false when it means quitting.
    static bool CloseTopPanel();
    // The level's own panel is on top: the directions swipe the board.
    static bool InLevel();

private:
    void Record(const Replay::Event& pEvent);

    std::vector<Replay::Event>* mRecording = nullptr;
    eng::Ref<eng::InputField> mFocus;
};
