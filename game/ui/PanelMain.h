#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace game {

class UILevelSpot;
class UISlicedBar;

// The panel shown before a level: progress through the current group of five levels and the
// settings button; a tap on its background starts the level.
class PanelMain : public BasePanel {
public:
    static constexpr int GROUP_SIZE = 5;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    // The tap-to-start: Enter or Space starts the level.
    eng::Button* MainButton() const override { return mBtnBG.Get(); }

    void OnClickBG();
    // The background a tap on starts the level.
    eng::Button* StartButton() const { return mBtnBG.Get(); }
    void OnClickSettings();

    eng::Ref<eng::Button> mBtnSettings;
    eng::Ref<eng::Button> mBtnBG;
    eng::Ref<UISlicedBar> mBarLevel;
    eng::Ref<eng::GameObject> mConSpots;
    std::vector<eng::Ref<UILevelSpot>> mSpots;
};

}  // namespace game
