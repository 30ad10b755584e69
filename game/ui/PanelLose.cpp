#include "game/ui/PanelLose.h"

#include "engine/ui/Button.h"
#include "game/foundation/GameManager.h"

namespace game {

void PanelLose::Awake() {
    eng::Ref<PanelLose> self(this);
    if (eng::Button* button = mBtnRetry.Get())
        button->AddListener([self] {
            if (PanelLose* p = self.Get()) p->OnCLickRetry();
        });
}

// The saved level already says which level comes next.
void PanelLose::OnCLickRetry() { GameManager::Instance()->LoadLevel(); }

}  // namespace game
