#include "game/ui/PanelLose.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"

namespace game {

void PanelLose::Awake() {
    if (eng::Button* button = mBtnRetry.Get()) button->AddListener(this, &PanelLose::OnCLickRetry);
}

// The saved level already says which level comes next.
void PanelLose::OnCLickRetry() { GameManager::Instance()->LoadLevel(); }

}  // namespace game
