/*
 * Links the retry button to loading a level and passes the result figures on to the summary
 * widget. Either reference may be empty: the button is then not wired, or the figures not shown.
 */
#include "game/ui/PanelLose.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"
#include "game/ui/UIResultSummary.h"

namespace game {

void PanelLose::Awake() {
    if (eng::Button* button = mBtnRetry.Get()) button->AddListener(this, &PanelLose::OnCLickRetry);
}

void PanelLose::ShowResult(int pLevel, int pFriendPoints, int pEnemyPoints) {
    if (UIResultSummary* summary = mSummary.Get()) summary->Show(pLevel, pFriendPoints, pEnemyPoints);
}

// The saved level already says which level comes next.
void PanelLose::OnCLickRetry() { GameManager::Instance()->LoadLevel(); }

eng::Button* PanelLose::MainButton() const { return mBtnRetry.Get(); }

}  // namespace game
