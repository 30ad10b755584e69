#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockSlider.h"
#include "game/board/SwipeHint.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/UIManager.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace {

using namespace game;

class SwipeHintTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::PrepareGame(TempDir());
    }
    void TearDown() override {
        eng::Preferences::Close();
        EngineTest::TearDown();
    }

    // The level's scene, past the main panel: the board takes swipes once the camera is in place.
    static void Play(int pLevel) {
        GameManager::Instance()->SetCurLevel(pLevel);
        eng::SceneManager::LoadSceneNow(0);
        RunFrames(3);
        UIManager::Instance()->GetUI<PanelMain>()->mBtnBG->Click();
        RunSeconds(0.7);
        ASSERT_TRUE(Board().mIsActive);
    }
    static BlockSlider& Board() { return *GameManager::Instance()->CurGame->mSlider.Get(); }
    static SwipeHint& Hint() { return *eng::Runtime::FindObjectOfType<SwipeHint>(); }
    static bool HandShown() { return Hint().mHand && Hint().mHand->IsActiveInHierarchy(); }

    static void Fight() {
        UIManager::Instance()->GetUI<PanelGame>()->mBtnFight->Click();
        RunSeconds(1.2);
    }
    static void KillAll(GroupManager& pGroup) {
        for (const auto& ref : pGroup.mSoldierList)
            if (SoldierUnit* s = ref.Get(); s && !s->IsDead()) s->Die();
    }
    // Plays to the end after one side has been wiped out.
    static void EndWith(GroupManager& pBeaten) {
        Fight();
        KillAll(pBeaten);
        GameLogic* game = GameManager::Instance()->CurGame.Get();
        for (int second = 0; second < 60 && !game->IsEnd; ++second) RunSeconds(1.0);
        ASSERT_TRUE(game->IsEnd);
    }
};

// On level 1 the hand moves over the waiting board until the board takes its first swipe, and
// stays away for the rest of the level.
TEST_F(SwipeHintTest, ShowsOnLevelOneUntilTheFirstSwipe) {
    GameManager::Instance()->SetCurLevel(1);
    eng::SceneManager::LoadSceneNow(0);
    RunFrames(3);
    EXPECT_FALSE(HandShown()) << "not while the main panel waits";

    Play(1);
    ASSERT_TRUE(Hint().IsShowing());
    EXPECT_TRUE(HandShown());
    const glm::vec3 before = Hint().mHand->GetTransform().GetLocalPosition();
    RunSeconds(0.6);
    EXPECT_NE(Hint().mHand->GetTransform().GetLocalPosition(), before) << "the hand moves";

    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Left);
    RunFrames(1);
    EXPECT_FALSE(HandShown()) << "gone at the first swipe";
    RunSeconds(3.0);
    EXPECT_TRUE(Board().mIsActive);
    EXPECT_FALSE(HandShown()) << "and it does not come back when the board waits again";
}

// Only level 1 has it, a lost level 1 brings it back, and a won level ends it for good: the flag
// is on disk with the level, so a later level 1 (the debug panel can choose one) shows no hand.
TEST_F(SwipeHintTest, NeverOnOtherLevelsAndNeverAgainAfterAWin) {
    const std::string store = TempDir() + "/store";
    ASSERT_TRUE(eng::Preferences::Open(store));
    Play(2);
    EXPECT_FALSE(HandShown()) << "level 2";

    Play(1);
    EXPECT_TRUE(HandShown());
    EndWith(*ArmyManager::Instance());
    EXPECT_FALSE(GameManager::Instance()->CurGame->IsWin);
    Play(1);
    EXPECT_TRUE(HandShown()) << "a lost level teaches nothing: the hint comes back";

    EndWith(*EnemyManager::Instance());
    ASSERT_TRUE(GameManager::Instance()->CurGame->IsWin);
    eng::Preferences::Close();
    eng::Preferences::ResetMemory();
    ASSERT_TRUE(eng::Preferences::Open(store));
    EXPECT_EQ(GameManager::Instance()->CurLevel(), 2);
    Play(1);
    EXPECT_FALSE(HandShown()) << "after a win, even on level 1";
    RunSeconds(2.5);
    EXPECT_FALSE(HandShown());
}

}  // namespace
