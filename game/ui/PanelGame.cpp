/*
 * Drives the in-level display from calls made by the level code: army counts, base bars, fight
 * buttons and the stuck tip. Awake wires the buttons once, and OnOpen hides the bars, the fight
 * button and the tip, so whoever opens the panel must show what it needs afterwards. A press on
 * either fight button ends in the DelFight callback. Widget references may be empty, in which case
 * the matching update is skipped.
 */
#include "game/ui/PanelGame.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelPause.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISlicedBar.h"

namespace game {

namespace {

// Switches the whole object on or off, not just the component, so its children go with it.
void ShowObject(eng::Component* pComponent, bool pShow) {
    if (pComponent) pComponent->GetGameObject().SetActive(pShow);
}

}  // namespace

void PanelGame::Awake() {
    for (const eng::Ref<eng::Button>& button : {mBtnFight, mBtnFight2})
        if (eng::Button* b = button.Get()) b->AddListener(this, &PanelGame::OnClickFight);
    if (eng::Button* b = mBtnPause.Get()) b->AddListener(this, &PanelGame::OnClickPause);
}

void PanelGame::OnOpen() {
    BasePanel::OnOpen();
    ShowFriendHpBar(false);
    ShowEnemyHpBar(false);
    ShowFightBtn(false);
    ShowStuckTip(false);
}

void PanelGame::SetArmy(int pFriendArmy, int pEnemyArmy) {
    if (eng::Text* text = mTxtFriendArmy.Get()) text->SetText(std::to_string(pFriendArmy));
    if (eng::Text* text = mTxtEnemyArmy.Get()) text->SetText(std::to_string(pEnemyArmy));
    eng::Image* ratio = mImgArmyRatio.Get();
    if (!ratio) return;
    // Without this, a tween still running from an earlier call would compete with the new one over
    // the same fill amount.
    eng::Tween::Kill(*ratio);
    // Two empty armies are even, not a division by zero.
    const long long total = static_cast<long long>(pFriendArmy) + pEnemyArmy;
    // 30 friends against 10 enemies give 30 / 40 = 0.75. The sum is widened to long long first so
    // that two large counts cannot overflow int.
    const float share = total == 0 ? 0.5f : static_cast<float>(static_cast<double>(pFriendArmy) / total);
    // The lambdas run over the next 0.3 s and test this reference on every call, as the image may
    // be destroyed before the tween ends.
    eng::Ref<eng::Image> image(ratio);
    eng::Tween::To([image] { return image ? image->GetFillAmount() : 0.0f; },
                   [image](float v) {
                       if (image) image->SetFillAmount(v);
                   },
                   share, 0.3f, ratio);
}

eng::Button* PanelGame::MainButton() const {
    for (const eng::Ref<eng::Button>& button : {mBtnFight, mBtnFight2})
        if (eng::Button* b = button.Get(); b && b->GetGameObject().IsActiveInHierarchy()) return b;
    return nullptr;
}

// Affects the panel's own button only; mBtnFight2 is not touched here.
void PanelGame::ShowFightBtn(bool pShow) { ShowObject(mBtnFight.Get(), pShow); }

// The hierarchy test also counts a button as hidden when a parent is inactive. If both are
// visible, mBtnFight wins.
eng::Button* PanelGame::ShownFightButton() const {
    for (eng::Button* button : {mBtnFight.Get(), mBtnFight2.Get()})
        if (button && button->GetGameObject().IsActiveInHierarchy()) return button;
    return nullptr;
}

bool PanelGame::IsStuckTipShown() const { return mGobStuck && mGobStuck->IsActiveInHierarchy(); }

void PanelGame::ShowStuckTip(bool pShow) {
    if (eng::GameObject* stuck = mGobStuck.Get()) stuck->SetActive(pShow);
}

void PanelGame::ShowFriendHpBar(bool pShow) { ShowObject(mBarFriendBaseHp.Get(), pShow); }

void PanelGame::ShowEnemyHpBar(bool pShow) { ShowObject(mBarEnemyBaseHp.Get(), pShow); }

void PanelGame::UpdateFriendHpBar(float pVal) {
    if (UISlicedBar* bar = mBarFriendBaseHp.Get()) bar->SetVal(pVal);
}

void PanelGame::UpdateEnemyHpBar(float pVal) {
    if (UISlicedBar* bar = mBarEnemyBaseHp.Get()) bar->SetVal(pVal);
}

void PanelGame::OnClickFight() {
    // The fight button stays on screen under the pause panel; a key press must not reach it.
    if (eng::Application::IsPaused()) return;
    if (DelFight) DelFight();
}

void PanelGame::OnClickPause() { UIManager::Open<PanelPause>(); }

}  // namespace game
