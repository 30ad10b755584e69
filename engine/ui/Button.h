#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class UIRect;

// A clickable element: the pointer pressed and released over it (or a Graphic below it in its
// hierarchy), or Click() from code. Clicks reach the listeners only while the button is active,
// enabled and interactable.
class Button : public Component {
public:
    bool mInteractable = true;
    // Where the keyboard's focus ring is drawn; the button's own rectangle when empty (a button
    // as large as the screen names the words that say what it does).
    Ref<UIRect> mFocusFrame;

    int AddListener(std::function<void()> pListener) { return mOnClick.AddListener(std::move(pListener)); }
    // A member of pOwner, called on every click while pOwner lives.
    template <typename O, typename C>
    int AddListener(O* pOwner, void (C::*pMember)()) {
        return mOnClick.AddListener(pOwner, pMember);
    }
    void RemoveListener(int pId) { mOnClick.RemoveListener(pId); }
    void RemoveAllListeners() { mOnClick.RemoveAllListeners(); }
    UIEvent<>& OnClick() { return mOnClick; }

    // Clicks the button as the pointer would; false when it takes no input now.
    bool Click();
    bool IsInteractable() const { return mInteractable && IsActiveAndEnabled(); }

    // Called on every click of any button, before its own listeners (one click sound for a whole
    // interface); empty: none.
    static void SetAnyClickListener(std::function<void()> pListener);

private:
    UIEvent<> mOnClick;
};

}  // namespace eng
