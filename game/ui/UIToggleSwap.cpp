/*
 * Turns button clicks into a flipped state, two opposite signs and a notification.
 */
#include "game/ui/UIToggleSwap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void UIToggleSwap::Awake() {
    mBtnClick = eng::Ref<eng::Button>(GetComponent<eng::Button>());
    if (eng::Button* button = mBtnClick.Get()) button->AddListener(this, &UIToggleSwap::OnClick);
}

void UIToggleSwap::OnClick() { SetIsOn(!mIsOn); }

void UIToggleSwap::SetIsOn(bool pOn) {
    // Stored before the event, so a subscriber that asks IsOn gets the new value.
    mIsOn = pOn;
    if (eng::GameObject* on = mSignOn.Get()) on->SetActive(pOn);
    if (eng::GameObject* off = mSignOff.Get()) off->SetActive(!pOn);
    OnSwitch.Invoke(pOn);
}

}  // namespace game
