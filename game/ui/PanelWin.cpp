#include "game/ui/PanelWin.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"

namespace game {

void PanelWin::Awake() {
    eng::Ref<PanelWin> self(this);
    if (eng::Button* button = mBtnContinue.Get())
        button->AddListener([self] {
            if (PanelWin* p = self.Get()) p->OnCLickContinue();
        });
}

// The saved level already says which level comes next.
void PanelWin::OnCLickContinue() { GameManager::Instance()->LoadLevel(); }

}  // namespace game
