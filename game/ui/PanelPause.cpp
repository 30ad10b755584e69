#include "game/ui/PanelPause.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "game/board/BlockSlider.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

BlockSlider* Board() {
    GameLogic* game = GameManager::Instance()->CurGame.Get();
    return game ? game->mSlider.Get() : nullptr;
}

}  // namespace

void PanelPause::Awake() {
    if (eng::Button* button = mBtnResume.Get()) button->AddListener(this, &PanelPause::OnClickResume);
    if (eng::Button* button = mBtnHome.Get()) button->AddListener(this, &PanelPause::OnClickHome);
}

void PanelPause::OnOpen() {
    BasePanel::OnOpen();
    if (mHolding) return;
    mHolding = true;
    eng::Application::SetPaused(true);
    // A swipe would start a slide that cannot settle until the time runs again.
    if (BlockSlider* board = Board()) {
        mBoardWasActive = board->mIsActive;
        board->mIsActive = false;
    }
}

void PanelPause::OnClose() {
    BasePanel::OnClose();
    Release();
}

// Leaving the scene with the panel open must not leave the next one standing still.
void PanelPause::OnDestroy() {
    if (!mHolding) return;
    mHolding = false;
    eng::Application::SetPaused(false);
}

void PanelPause::Release() {
    if (!mHolding) return;
    mHolding = false;
    eng::Application::SetPaused(false);
    if (BlockSlider* board = Board(); board && mBoardWasActive) board->mIsActive = true;
}

void PanelPause::OnClickResume() { UIManager::Close<PanelPause>(); }

void PanelPause::OnClickHome() {
    UIManager::Close<PanelPause>();
    GameManager::Instance()->LoadLevel();
}

eng::Button* PanelPause::MainButton() const { return mBtnResume.Get(); }

}  // namespace game
