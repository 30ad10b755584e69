#pragma once
#include <vector>

#include "engine/ui/SwipeGesture.h"
#include "engine/ui/UIRect.h"

namespace eng {

class Button;
class GameObject;

// The keyboard's and the gamepad's place in the interface: one button of the scope (the part of
// the interface that takes the keys, usually the top panel) has the focus. Next and Previous walk
// the scope's buttons in reading order (top row first, left to right); Move goes to the nearest
// button in a direction; Press clicks the focused one. When the scope changes the focus starts on
// the button its owner prefers (the panel's main one). The ring around the focused button shows
// once the keys or a pad are used and hides when the pointer is.
class UIFocus {
public:
    // Every frame, and before any key is handled: the scope now and its preferred button. The
    // focus moves to pPreferred when the scope is new, or when the focused button was hidden.
    static void SetScope(GameObject* pRoot, Button* pPreferred);
    static GameObject* Scope();
    static Button* Focused();

    static void Next();
    static void Previous();
    // To the nearest button whose centre lies in pDirection (up, down, left or right); stays when
    // there is none.
    static void Move(SwipeDirection pDirection);
    // Clicks the focused button; false when none takes the click.
    static bool Press();
    static void Focus(Button* pButton);

    static bool IsRingShown();
    static void ShowRing(bool pShown);
    // Where the ring goes: the focused button's frame (mFrame when one is set on it); false when
    // no ring is to be drawn.
    static bool RingRect(Rect& pOut);

    // The scope's buttons that take the focus, in reading order.
    static std::vector<Button*> Buttons(GameObject& pRoot);

    // Forgets the scope and the focus (Runtime::Reset).
    static void Reset();
};

}  // namespace eng
