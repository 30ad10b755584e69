/*
 * Runs the win panel: opening it fires the confetti, a separate ShowResult call fills in the
 * summary, and continue hands over to GameManager. Each reference may be empty, so a panel without
 * confetti or a summary still opens.
 */
#include "game/ui/PanelWin.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"
#include "game/ui/UIConfetti.h"
#include "game/ui/UIResultSummary.h"

namespace game {

void PanelWin::Awake() {
    if (eng::Button* button = mBtnContinue.Get()) button->AddListener(this, &PanelWin::OnCLickContinue);
}

void PanelWin::OnOpen() {
    BasePanel::OnOpen();
    if (UIConfetti* confetti = mConfetti.Get()) confetti->Burst();
}

void PanelWin::ShowResult(int pLevel, int pFriendPoints, int pEnemyPoints) {
    if (UIResultSummary* summary = mSummary.Get()) summary->Show(pLevel, pFriendPoints, pEnemyPoints);
}

// The saved level already says which level comes next.
void PanelWin::OnCLickContinue() { GameManager::Instance()->LoadLevel(); }

eng::Button* PanelWin::MainButton() const { return mBtnContinue.Get(); }

}  // namespace game
