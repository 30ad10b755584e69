#include "game/ui/PanelGame.h"

#include "engine/core/GameObject.h"

namespace game {

void PanelGame::Awake() {}

void PanelGame::OnOpen() {
    BasePanel::OnOpen();
    ShowFriendHpBar(false);
    ShowEnemyHpBar(false);
    ShowFightBtn(false);
    ShowStuckTip(false);
}

void PanelGame::SetArmy(int, int) {}

void PanelGame::ShowFightBtn(bool) {}

void PanelGame::ShowStuckTip(bool pShow) {
    if (eng::GameObject* stuck = mGobStuck.Get()) stuck->SetActive(pShow);
}

void PanelGame::ShowFriendHpBar(bool) {}

void PanelGame::ShowEnemyHpBar(bool) {}

void PanelGame::UpdateFriendHpBar(float) {}

void PanelGame::UpdateEnemyHpBar(float) {}

void PanelGame::OnClickFight() {
    if (DelFight) DelFight();
}

}  // namespace game
