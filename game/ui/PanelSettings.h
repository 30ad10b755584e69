/*
 * Declares a settings panel that listens to its two switches only while it is open.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

class UIToggleSwap;

// Sound and vibration switches, the privacy-policy link and a close button.
class PanelSettings : public BasePanel {
public:
    void Awake() override;
    eng::Button* MainButton() const override;
    void OnOpen() override;
    void OnClose() override;

    void OnClickPrivacy();
    void OnToggleSound(bool pOn);
    void OnToggleVibrate(bool pOn);

    eng::Ref<eng::Button> mBtnClose;
    eng::Ref<eng::Button> mBtnPrivacy;
    eng::Ref<UIToggleSwap> mTglSound;
    eng::Ref<UIToggleSwap> mTglVibrate;

private:
    // The ids that OnSwitch gave out in OnOpen, needed by OnClose to remove these same
    // subscriptions; 0 while the panel is closed.
    int mSoundListener = 0;
    int mVibrateListener = 0;
};

}  // namespace game
