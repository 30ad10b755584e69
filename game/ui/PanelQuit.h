#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

// Asks before the game is left from the main panel (Escape or the pad's back button there):
// stay closes the panel, quit ends the program.
class PanelQuit : public BasePanel {
public:
    void Awake() override;
    // Staying is the safe answer to a key pressed once too often.
    eng::Button* MainButton() const override;

    void OnClickStay();
    void OnClickQuit();

    eng::Ref<eng::Button> mBtnStay;
    eng::Ref<eng::Button> mBtnQuit;
};

}  // namespace game
