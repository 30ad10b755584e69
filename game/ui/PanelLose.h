#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

class UIResultSummary;

// Shown 1 s after a loss; retry plays the same level again.
class PanelLose : public BasePanel {
public:
    void Awake() override;
    eng::Button* MainButton() const override;
    void OnCLickRetry();
    eng::Button* RetryButton() const { return mBtnRetry.Get(); }
    // The level just failed and the points both armies fought with.
    void ShowResult(int pLevel, int pFriendPoints, int pEnemyPoints);

    eng::Ref<eng::Button> mBtnRetry;
    eng::Ref<UIResultSummary> mSummary;
};

}  // namespace game
