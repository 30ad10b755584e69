#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
class InputField;
}  // namespace eng

namespace game {

// Testers' panel: pick a skin by its position in mSkinID and a level, then restart.
class PanelDebug : public BasePanel {
public:
    static constexpr int DEFAULT_SKIN = 2;

    void Awake() override;
    void OnOpen() override;
    void OnClickRestart();

    eng::Ref<eng::InputField> mIptSkin;
    eng::Ref<eng::InputField> mIptLevel;
    eng::Ref<eng::Button> mBtnBG;
    eng::Ref<eng::Button> mBtnRestart;
    const std::vector<int> mSkinID{0, 1, 2, 101, 102};
};

}  // namespace game
