#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

// The language and text-size buttons of the settings panel: each press takes the next choice,
// saves it and shows it on the button.
class UIReadingChoices : public eng::Component {
public:
    void Awake() override;
    void OnEnable() override;

    void OnClickLanguage();
    void OnClickTextSize();

    eng::Ref<eng::Button> mBtnLanguage;
    eng::Ref<eng::Text> mTxtLanguage;
    eng::Ref<eng::Button> mBtnTextSize;
    eng::Ref<eng::Text> mTxtTextSize;

private:
    void Show();
};

}  // namespace game
