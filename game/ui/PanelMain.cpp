/*
 * Shows where the current level stands in its group of five and starts the game on closing. Awake
 * collects the spots and wires the buttons; OnOpen fills the bar and the spots. A background tap
 * only calls Close, and it is the OnClose hook that calls StartGame, so closing the panel by
 * another route through Close starts the game too.
 */
#include "game/ui/PanelMain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/ui/Button.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/UILevelSpot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISlicedBar.h"

namespace game {

void PanelMain::Awake() {
    // Spots keep the order of the children, which decides the level each one shows; children
    // without a UILevelSpot take no position.
    mSpots.clear();
    if (eng::GameObject* con = mConSpots.Get())
        for (eng::Transform* child : con->GetTransform().Children())
            if (UILevelSpot* spot = child->GetGameObject().GetComponent<UILevelSpot>()) mSpots.emplace_back(spot);
    if (eng::Button* bg = mBtnBG.Get()) bg->AddListener(this, &PanelMain::OnClickBG);
    if (eng::Button* settings = mBtnSettings.Get()) settings->AddListener(this, &PanelMain::OnClickSettings);
}

void PanelMain::OnOpen() {
    BasePanel::OnOpen();
    const int level = GameManager::Instance()->CurLevel();
    // Levels below 1 cannot be saved by the game; clamp so the spots never show 0 or less.
    const int c = level < 1 ? 1 : level;
    // For level 7, a is 1 and first is 6: the bar stands at 0.25, spot 0 shows 6 as passed and
    // spot 1 shows 7 as current.
    const int a = (c - 1) % GROUP_SIZE;
    const int first = (c - 1) / GROUP_SIZE * GROUP_SIZE + 1;
    // Five levels have four gaps between them, so a from 0 to 4 fills the bar from 0 to 1.
    if (UISlicedBar* bar = mBarLevel.Get()) bar->SetVal(static_cast<float>(a) * 0.25f);
    for (size_t i = 0; i < mSpots.size(); ++i) {
        const int shown = eng::AddSaturated(first, static_cast<int>(i));
        if (UILevelSpot* spot = mSpots[i].Get()) spot->Init(shown, shown < c, static_cast<int>(i) == a);
    }
}

void PanelMain::OnClose() {
    BasePanel::OnClose();
    if (GameLogic* game = GameManager::Instance()->CurGame.Get()) game->StartGame();
}

void PanelMain::OnClickBG() { Close(); }

void PanelMain::OnClickSettings() {
    UIManager::Open<PanelSettings>();
    GameConfig* config = GameConfig::Instance();
    if (config && config->IsDebug) UIManager::Open<PanelDebug>();
}

}  // namespace game
