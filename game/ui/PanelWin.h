#pragma once
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
}

namespace game {

class UIConfetti;
class UIResultSummary;

// Shown 0.5 s after a win, with a burst of confetti; continue plays the next level.
class PanelWin : public BasePanel {
public:
    void Awake() override;
    eng::Button* MainButton() const override;
    void OnOpen() override;
    void OnCLickContinue();
    eng::Button* ContinueButton() const { return mBtnContinue.Get(); }
    // The level just cleared and the points both armies fought with.
    void ShowResult(int pLevel, int pFriendPoints, int pEnemyPoints);

    eng::Ref<eng::Button> mBtnContinue;
    eng::Ref<UIResultSummary> mSummary;
    eng::Ref<UIConfetti> mConfetti;
};

}  // namespace game
