#include "game/ui/PanelWin.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"

namespace game {

void PanelWin::Awake() {
    if (eng::Button* button = mBtnContinue.Get()) button->AddListener(this, &PanelWin::OnCLickContinue);
}

// The saved level already says which level comes next.
void PanelWin::OnCLickContinue() { GameManager::Instance()->LoadLevel(); }

}  // namespace game
