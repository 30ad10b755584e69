#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace game {

// An on/off switch that swaps two signs. Every set notifies the subscribers, even an unchanged one.
class UIToggleSwap : public eng::Component {
public:
    void Awake() override;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool pOn);
    void OnClick();

    eng::UIEvent<bool> OnSwitch;
    eng::Ref<eng::GameObject> mSignOn;
    eng::Ref<eng::GameObject> mSignOff;
    eng::Ref<eng::Button> mBtnClick;
    bool mIsOn = false;
};

}  // namespace game
