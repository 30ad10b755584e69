/*
 * Flips a value on button clicks and tells listeners when it changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {

void Toggle::Awake() { GetButton(); }

Button& Toggle::GetButton() {
    Button* button = GetComponent<Button>();
    if (!button) button = GetGameObject().AddComponent<Button>();
    // Hooking Flip twice would make one click flip the value and flip it back.
    if (!mHooked) {
        mHooked = true;
        button->AddListener(this, &Toggle::Flip);
    }
    return *button;
}

void Toggle::SetIsOn(bool pOn) {
    if (mIsOn == pOn) return;
    mIsOn = pOn;
    mOnValueChanged.Invoke(mIsOn);
}

}  // namespace eng
