#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

// Opened during a level by Escape or the in-level pause button. While it is open the game's time
// stands still and the board takes no swipe; resume gives both back, home leaves the level for
// the main panel by loading the battle scene again, as the result panels do.
class PanelPause : public BasePanel {
public:
    void Awake() override;
    eng::Button* MainButton() const override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    void OnClickResume();
    void OnClickHome();

    eng::Ref<eng::Button> mBtnResume;
    eng::Ref<eng::Button> mBtnHome;

private:
    void Release();

    bool mHolding = false;
    bool mBoardWasActive = false;
};

}  // namespace game
