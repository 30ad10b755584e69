#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

// Shown 0.5 s after a win; continue plays the next level.
class PanelWin : public BasePanel {
public:
    void Awake() override;
    void OnCLickContinue();

    eng::Ref<eng::Button> mBtnContinue;
};

}  // namespace game
