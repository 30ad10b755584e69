#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

// Shown 1 s after a loss; retry plays the same level again.
class PanelLose : public BasePanel {
public:
    void Awake() override;
    void OnCLickRetry();

    eng::Ref<eng::Button> mBtnRetry;
};

}  // namespace game
