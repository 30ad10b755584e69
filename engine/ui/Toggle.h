#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button;

// An on/off switch; a click on its button (on the same object, added when missing) flips it.
// Listeners hear every change of the value.
class Toggle : public Component {
public:
    void Awake() override;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool pOn);
    void SetIsOnWithoutNotify(bool pOn) { mIsOn = pOn; }

    int AddListener(std::function<void(bool)> pListener) { return mOnValueChanged.AddListener(std::move(pListener)); }
    void RemoveListener(int pId) { mOnValueChanged.RemoveListener(pId); }
    void RemoveAllListeners() { mOnValueChanged.RemoveAllListeners(); }

    Button& GetButton();

private:
    void Flip() { SetIsOn(!mIsOn); }

    bool mIsOn = false;
    bool mHooked = false;
    UIEvent<bool> mOnValueChanged;
};

}  // namespace eng
