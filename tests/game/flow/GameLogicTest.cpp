#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/SwipeRecognizer.h"
#include "engine/ui/Text.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Door.h"
#include "game/battle/GroupManager.h"
#include "game/battle/Helper.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockTypes.h"
#include "game/board/BlockUnit.h"
#include "game/content/BattleScene.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelData.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIConfetti.h"
#include "game/ui/UIResultSummary.h"
#include "game/ui/UIManager.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace {

using namespace game;

class GameLogicTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The analytics log goes to the data folder.
        testsupport::PrepareGame(TempDir());
    }
    // Starts the game as a launch would, with pLevel saved, and runs into the battle scene.
    void Launch(int pLevel) {
        GameManager::Instance()->SetCurLevel(pLevel);
        eng::SceneManager::LoadSceneNow(0);
        RunFrames(3);
        ASSERT_NE(Game(), nullptr);
    }
    static GameLogic* Game() { return GameManager::Instance()->CurGame.Get(); }
    static UIManager& UI() { return *UIManager::Instance(); }
    static bool Opened(BasePanel* pPanel) { return pPanel && pPanel->IsOpened(); }
    static bool Shown(const eng::Component* pComponent) {
        return pComponent && pComponent->GetGameObject().IsActiveInHierarchy();
    }
    static bool Shown(const eng::GameObject* pObject) { return pObject && pObject->IsActiveInHierarchy(); }
    // The board takes swipes once the camera is over it.
    void TapAndApproach() {
        UI().GetUI<PanelMain>()->mBtnBG->Click();
        RunSeconds(0.6);
    }
    void PressFightAndWaitForBattle() {
        UI().GetUI<PanelGame>()->mBtnFight->Click();
        RunSeconds(0.6);
        ASSERT_TRUE(Game()->FightStarted());
    }
    static void KillAll(GroupManager& pGroup) {
        for (const auto& ref : pGroup.mSoldierList)
            if (SoldierUnit* s = ref.Get(); s && !s->IsDead()) s->Die();
    }
    // The stage events sent so far, as "name level".
    static std::vector<std::string> StageEvents() {
        std::vector<std::string> out;
        for (const eng::LogLine& line : eng::Log::Captured()) {
            const size_t at = line.Text.find("_eventSort : stage_");
            if (at == std::string::npos) continue;
            const std::string rest = line.Text.substr(at + 13);
            const std::string name = rest.substr(0, rest.find(' '));
            const size_t value = rest.find("Value = ");
            out.push_back(name + " " + rest.substr(value + 8, rest.find(' ', value + 8) - value - 8));
        }
        return out;
    }
};

TEST_F(GameLogicTest, LevelStartsOnTheMainPanelWithBoardAndFrozenEnemy) {
    Launch(3);
    GameLogic* game = Game();
    EXPECT_FALSE(game->IsEnd);
    EXPECT_EQ(GameManager::Instance()->CurLevelData, game->mCurLevelData);
    EXPECT_EQ(game->mNumPerWave, GameConfig::Instance()->GetLevelData(3)->NumPerWave);
    EXPECT_EQ(game->mCurWave, 1);
    EXPECT_EQ(EnemyManager::Instance()->SoldierCount(), game->mNumPerWave);
    EXPECT_EQ(game->mSlider->mBlockDic.size(), 4u);
    EXPECT_EQ(ArmyManager::Instance()->SoldierCount(), 4);
    EXPECT_FALSE(game->mSlider->mIsActive);
    std::vector<BasePanel*> open = UI().OpenedPanels();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], UI().GetUI<PanelMain>());
    // No later wave comes.
    RunSeconds(15.0);
    EXPECT_EQ(EnemyManager::Instance()->SoldierCount(), game->mNumPerWave);
}

// Every enemy of a level is spawned on one of the scene's rows, at most 4 to either side of the
// middle and 0.3 in front of or behind its row; the spread is used to its width.
TEST_F(GameLogicTest, EnemiesSpawnWithinFourOfTheMiddleOnTheirRows) {
    float widest = 0.0f;
    int spawned = 0;
    // Level 21 plays the built-in record of 15 to 20 enemies: the spread is used to its width.
    for (int level : {5, 12, 21}) {
        Launch(level);
        for (const SoldierUnit* s : EnemyManager::Instance()->LivingSoldiers()) {
            const glm::vec3 at = s->GetTransform().GetPosition();
            EXPECT_LE(std::abs(at.x), 4.0f + 1e-4f) << "level " << level;
            float nearestRow = 1e9f;
            for (float z : BattleScene::ENEMY_ROWS_Z) nearestRow = std::min(nearestRow, std::abs(at.z - z));
            EXPECT_LE(nearestRow, 0.3f + 1e-4f) << "level " << level << " z " << at.z;
            widest = std::max(widest, std::abs(at.x));
            ++spawned;
        }
    }
    ASSERT_GT(spawned, 20);
    EXPECT_GT(widest, 3.0f) << "the spread reaches out to the sides";
}

TEST_F(GameLogicTest, TapMovesTheCameraOverTheBoardThenSwipesAreTaken) {
    Launch(1);
    UI().GetUI<PanelMain>()->mBtnBG->Click();
    EXPECT_EQ(StageEvents(), (std::vector<std::string>{"stage_start 1"}));
    PanelGame* panel = UI().GetUI<PanelGame>();
    EXPECT_TRUE(Opened(panel));
    EXPECT_FALSE(Shown(panel->mBtnFight.Get()));
    RunSeconds(0.3);
    EXPECT_FALSE(Game()->mSlider->mIsActive);
    RunSeconds(0.3);
    EXPECT_TRUE(Game()->mSlider->mIsActive);
    EXPECT_TRUE(Shown(panel->mBtnFight.Get()));
    EXPECT_FALSE(Shown(panel->mGobStuck.Get()));
    const glm::vec3 cam = Game()->mCam->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(cam, glm::vec3(0.0f, 15.0f, 15.0f)), 0.0f, 1e-3f);
    EXPECT_FALSE(Game()->mDoor->IsEnabled());

    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Left);
    EXPECT_TRUE(Game()->mSlider->mIsOperating);
    RunSeconds(0.6);
    EXPECT_EQ(Game()->mSlider->mBlockDic.size() >= 2u, true);
    EXPECT_EQ(panel->mTxtFriendArmy->GetText(), std::to_string(ArmyManager::Instance()->GetArmyPoint()));
}

TEST_F(GameLogicTest, StuckBoardOffersTheSecondFightButton) {
    Launch(2);
    TapAndApproach();
    PanelGame* panel = UI().GetUI<PanelGame>();
    // The board reports itself stuck as its settling would.
    Game()->mSlider->DelSlideStuck();
    EXPECT_FALSE(Game()->mSlider->mIsActive);
    EXPECT_FALSE(Shown(panel->mBtnFight.Get()));
    EXPECT_TRUE(Shown(panel->mGobStuck.Get()));
    EXPECT_TRUE(Shown(panel->mBtnFight2.Get()));
    panel->mBtnFight2->Click();
    // No interstitial is due on a fresh install: the board goes down at once.
    EXPECT_FALSE(Shown(panel->mGobStuck.Get()));
    RunSeconds(0.45);
    EXPECT_FALSE(Game()->FightStarted());
    EXPECT_LT(Game()->mSlider->GetTransform().GetPosition().y, -0.7f);
    RunSeconds(0.1);
    EXPECT_TRUE(Game()->FightStarted());
    RunSeconds(0.6);
    EXPECT_NEAR(Game()->mSlider->GetTransform().GetPosition().y, -1.5f, 1e-3f);
}

// Fight pressed at any moment of a swipe's settling: the block the settling adds grows in after
// the board may already have handed its soldiers over. No soldier may stay frozen on the board, and
// the board's late stuck report opens nothing over the battle.
TEST_F(GameLogicTest, FightPressedDuringTheSettlingLeavesNoSoldierBehind) {
    for (const double delay : {0.0, 0.1, 0.25, 0.3, 0.55}) {
        SCOPED_TRACE("fight " + std::to_string(delay) + " s after the swipe");
        Launch(1);
        TapAndApproach();
        PanelGame* panel = UI().GetUI<PanelGame>();
        eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Left);
        if (delay > 0.0) RunSeconds(delay);
        panel->mBtnFight->Click();
        RunSeconds(1.5);
        ASSERT_TRUE(Game()->FightStarted());
        ArmyManager* army = ArmyManager::Instance();
        for (const auto& ref : army->mSoldierList) {
            SoldierUnit* s = ref.Get();
            ASSERT_NE(s, nullptr);
            EXPECT_NE(s->CurrentState, "None") << "a frozen soldier nobody will wake";
            EXPECT_EQ(s->GetTransform().GetParent(), &army->GetTransform());
        }
        // The settling of that swipe may still report the board stuck: the battle is on.
        Game()->mSlider->DelSlideStuck();
        EXPECT_FALSE(Shown(panel->mGobStuck.Get()));
        EXPECT_FALSE(Shown(panel->mBtnFight.Get()));
        const int soldiers = army->SoldierCount();
        Game()->mSlider->RandomAddBlocks(1, 0.0f);
        RunSeconds(0.4);
        EXPECT_EQ(army->SoldierCount(), soldiers) << "a block added after the hand-over makes no soldier";
    }
}

// Shoved toward any edge, a soldier-sized body stays on the field instead of sliding off it.
TEST_F(GameLogicTest, TheBattlefieldHasBoundsOnEverySide) {
    Launch(1);
    const glm::vec3 pushes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7f, 0, 0.7f}, {-0.7f, 0, -0.7f}};
    for (const glm::vec3& push : pushes) {
        const float z = push.z > 0 ? BattleScene::FIELD_NEAR_Z - 2.0f : push.z < 0 ? BattleScene::FIELD_FAR_Z + 2.0f : 0.0f;
        const glm::vec3 start(push.x * (BattleScene::FieldHalfWidth(z) - 1.5f), 0.05f, z);
        ASSERT_TRUE(BattleScene::OnField(start, 1.0f));
        eng::GameObject& body = *eng::GameObject::Create("Shoved");
        body.SetLayer(LAYER_FRIEND);
        body.GetTransform().SetPosition(start);
        auto* rb = body.AddComponent<eng::Rigidbody>();
        rb->SetFreezeRotation(true);
        rb->SetNeverSleep(true);
        body.AddComponent<eng::CapsuleCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
        for (int i = 0; i < 150; ++i) {
            rb->SetVelocity(push * 12.0f);
            RunFrames(1, eng::Time::FIXED_DELTA_TIME);
        }
        const glm::vec3 at = body.GetTransform().GetPosition();
        EXPECT_TRUE(BattleScene::OnField(at)) << "pushed along " << push.x << "," << push.z << " to " << at.x << ","
                                              << at.z;
        EXPECT_GT(at.y, -0.5f);
        eng::Destroy(&body);
    }
}

// Soldiers walk straight at their goal, and a base's wall between them and it held them for good:
// a soldier behind either base still marches out to the door once the enemy army is gone, and an
// enemy behind the friendly base still meets the friendly army. Head-on and off the middle.
struct BehindABase {
    const char* Name;
    bool MoveEnemy;  // else a friendly soldier
    float X;
    float Z;
    bool Win;  // else only an end is asked for
};

class BehindABaseTest : public GameLogicTest, public ::testing::WithParamInterface<BehindABase> {};

TEST_P(BehindABaseTest, NoBaseStandsForGoodBetweenASoldierAndItsGoal) {
    const BehindABase& c = GetParam();
    Launch(1);
    // The field's walls keep soldiers off the ground behind either base; without them a soldier
    // can stand there, and must still find its way out.
    for (eng::BoxCollider* box : eng::Runtime::FindObjectsOfType<eng::BoxCollider>())
        if (box->GetGameObject().GetName().rfind("Wall", 0) == 0) box->GetGameObject().SetActive(false);
    TapAndApproach();
    PressFightAndWaitForBattle();
    GroupManager& group = c.MoveEnemy ? static_cast<GroupManager&>(*EnemyManager::Instance())
                                      : static_cast<GroupManager&>(*ArmyManager::Instance());
    SoldierUnit* moved = group.mSoldierList.front().Get();
    ASSERT_NE(moved, nullptr);
    moved->GetTransform().SetPosition(glm::vec3(c.X, 0.0f, c.Z));
    RunFrames(2);
    for (const auto& ref : EnemyManager::Instance()->mSoldierList)
        if (SoldierUnit* s = ref.Get(); s && s != moved && !s->IsDead()) s->Die();
    // Time for a walk round the base and a duel of a minute at the most (a grade-1 duel is about
    // 15 s, one soldier against a stronger enemy longer).
    RunSeconds(90.0);
    EXPECT_TRUE(Game()->IsEnd);
    if (c.Win) {
        EXPECT_TRUE(Game()->IsWin);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bases, BehindABaseTest,
    ::testing::Values(BehindABase{"FriendBehindTheEnemyBase", false, 0.0f, BattleScene::ENEMY_BASE_Z - 2.5f, true},
                      BehindABase{"FriendBehindTheEnemyBaseOffTheMiddle", false, 1.5f,
                                  BattleScene::ENEMY_BASE_Z - 2.5f, true},
                      BehindABase{"FriendBehindItsOwnBase", false, 0.0f, BattleScene::FRIEND_BASE_Z + 2.0f, true},
                      BehindABase{"FriendBehindItsOwnBaseOffTheMiddle", false, -1.5f,
                                  BattleScene::FRIEND_BASE_Z + 2.0f, true},
                      BehindABase{"EnemyBehindTheFriendlyBase", true, 0.0f, BattleScene::FRIEND_BASE_Z + 2.0f,
                                  false}),
    [](const ::testing::TestParamInfo<BehindABase>& pInfo) { return std::string(pInfo.param.Name); });

// A swipe whose settling fills the board with no merge left reports the board stuck 0.55 s after
// the swipe. Fight pressed before that report: the tip and its second fight button never show
// over the battle. Without a fight the same swipe does open the tip.
TEST_F(GameLogicTest, StuckReportAfterFightOpensNothingOverTheBattle) {
    constexpr double NO_FIGHT = -1.0;
    for (const double fightAt : {0.0, 0.1, 0.25, 0.3, 0.5, NO_FIGHT}) {
        const bool fight = fightAt >= 0.0;
        SCOPED_TRACE(fight ? "fight " + std::to_string(fightAt) + " s after the swipe" : "no fight");
        Launch(2);
        TapAndApproach();
        BlockSlider* slider = Game()->mSlider.Get();
        slider->StopAllRoutines();
        slider->ClearBlocks();
        RunFrames(1);
        // A checkerboard of grades 1 and 2 with one free corner; the block that fills it is a 3.
        auto level = std::make_shared<LevelData>(*GameManager::Instance()->CurLevelData);
        level->FriendGradeProbs = {0.0f, 0.0f, 1.0f};
        GameManager::Instance()->CurLevelData = level;
        auto tmpl = eng::Resources::LoadTemplate("Prefabs/Blocks/Skin000/BlockUnit_00");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const BlockCoord coord(r, c);
                if (r == 3 && c == 3) continue;
                auto made = eng::Instantiate(*tmpl, &slider->mConBlock->GetTransform());
                made->GetTransform().SetLocalPosition(slider->GetPosByCord(coord));
                BlockUnit* block = made->GetComponent<BlockUnit>();
                block->Init(coord, BlockRules::BASE_SOLDIER_TYPE, (r + c) % 2 ? 2 : 1);
                slider->PlaceBlock(coord, *block);
            }
        RunSeconds(0.35);
        PanelGame* panel = UI().GetUI<PanelGame>();
        ASSERT_TRUE(slider->mIsActive);

        eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Down);
        if (fight) {
            RunSeconds(fightAt);
            panel->mBtnFight->Click();
        }
        bool tipShown = false, fightShown = false;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames(1);
            tipShown = tipShown || Shown(panel->mGobStuck.Get());
            fightShown = fightShown || (fight && Shown(panel->mBtnFight.Get()));
        }
        EXPECT_EQ(slider->mBlockDic.size(), 16u);
        if (!fight) {
            EXPECT_TRUE(tipShown) << "the swipe did not leave the board stuck";
            continue;
        }
        EXPECT_TRUE(Game()->FightStarted());
        EXPECT_FALSE(tipShown);
        EXPECT_FALSE(fightShown);
    }
}

TEST_F(GameLogicTest, LossAtLevelSevenReportsItAndOffersRetry) {
    Launch(7);
    TapAndApproach();
    PressFightAndWaitForBattle();
    eng::Log::ClearCaptured();
    KillAll(*ArmyManager::Instance());
    GameLogic* game = Game();
    EXPECT_TRUE(game->IsEnd);
    EXPECT_FALSE(game->IsWin);
    EXPECT_EQ(StageEvents(), (std::vector<std::string>{"stage_time 7", "stage_failure 7"}));
    EXPECT_FALSE(Opened(UI().GetUI<PanelGame>()));
    RunSeconds(0.9);
    EXPECT_FALSE(Opened(UI().GetUI<PanelLose>()));
    RunSeconds(0.15);
    ASSERT_TRUE(Opened(UI().GetUI<PanelLose>()));
    EXPECT_EQ(GameManager::Instance()->CurLevel(), 7);
    // The panel names the level and both armies' points as the fight began.
    const UIResultSummary& lost = *UI().GetUI<PanelLose>()->mSummary;
    EXPECT_EQ(lost.mTxtLevel->GetText(), "Level 7 failed");
    EXPECT_GT(game->FriendPoints(), 0);
    EXPECT_GT(game->EnemyPoints(), 0);
    EXPECT_EQ(lost.mTxtFriendPoints->GetText(), "Your army " + std::to_string(game->FriendPoints()));
    EXPECT_EQ(lost.mTxtEnemyPoints->GetText(), "Enemy army " + std::to_string(game->EnemyPoints()));
    // Held by a handle: the new game may well be built where the old one was freed.
    const eng::Ref<GameLogic> old(game);
    UI().GetUI<PanelLose>()->mBtnRetry->Click();
    RunFrames(2);
    ASSERT_NE(Game(), nullptr);
    EXPECT_FALSE(old) << "the retry builds the level afresh";
    EXPECT_EQ(Game()->mCurLevelData, GameConfig::Instance()->GetLevelData(7));
}

TEST_F(GameLogicTest, WinAtLevelSevenSavesLevelEightOnlyOnceTheArmyIsThroughTheDoor) {
    Launch(7);
    TapAndApproach();
    PressFightAndWaitForBattle();
    eng::Log::ClearCaptured();
    KillAll(*EnemyManager::Instance());
    GameLogic* game = Game();
    EXPECT_EQ(StageEvents(), (std::vector<std::string>{"stage_time 7", "stage_success 7"}));
    EXPECT_FALSE(game->IsEnd);
    EXPECT_TRUE(game->mDoor->IsEnabled());
    EXPECT_EQ(GameManager::Instance()->CurLevel(), 7);
    for (int i = 0; i < 60 * 90 && !game->IsEnd; ++i) {
        RunFrames(1);
        if (!game->IsEnd && ArmyManager::Instance()->SoldierCount() > 0) {
            ASSERT_EQ(GameManager::Instance()->CurLevel(), 7);
        }
    }
    ASSERT_TRUE(game->IsEnd);
    EXPECT_TRUE(game->IsWin);
    EXPECT_EQ(ArmyManager::Instance()->SoldierCount(), 0);
    EXPECT_EQ(GameManager::Instance()->CurLevel(), 8);
    EXPECT_FALSE(Opened(UI().GetUI<PanelGame>()));
    RunSeconds(0.4);
    EXPECT_FALSE(Opened(UI().GetUI<PanelWin>()));
    RunSeconds(0.15);
    ASSERT_TRUE(Opened(UI().GetUI<PanelWin>()));
    // The level cleared, not the one saved for next time.
    EXPECT_EQ(UI().GetUI<PanelWin>()->mSummary->mTxtLevel->GetText(), "Level 7 cleared");
    EXPECT_GT(UI().GetUI<PanelWin>()->mConfetti->Live(), 0);
    UI().GetUI<PanelWin>()->mBtnContinue->Click();
    RunFrames(2);
    EXPECT_EQ(Game()->mCurLevelData, GameConfig::Instance()->GetLevelData(8));
}

// A saved level at the top of the 32-bit range plays (the default record) and a win keeps it
// there instead of overflowing into a negative level.
TEST_F(GameLogicTest, AWinAtTheLargestLevelNumberKeepsIt) {
    constexpr int LAST = 2147483647;
    Launch(LAST);
    TapAndApproach();
    PressFightAndWaitForBattle();
    KillAll(*EnemyManager::Instance());
    for (int i = 0; i < 60 * 90 && !Game()->IsEnd; ++i) RunFrames(1);
    ASSERT_TRUE(Game()->IsEnd);
    EXPECT_TRUE(Game()->IsWin);
    EXPECT_EQ(GameManager::Instance()->CurLevel(), LAST);
}

TEST_F(GameLogicTest, ASecondFightPressWhileTheFirstIsPendingDoesNothing) {
    Launch(1);
    TapAndApproach();
    PanelGame* panel = UI().GetUI<PanelGame>();
    int requests = 0;
    panel->DelFight = [&, fight = panel->DelFight] {
        ++requests;
        fight();
    };
    eng::Log::ClearCaptured();
    panel->OnClickFight();
    panel->OnClickFight();
    EXPECT_EQ(requests, 2);
    int asked = 0;
    for (const eng::LogLine& line : eng::Log::Captured())
        if (line.Text.find("can't show iv") != std::string::npos || line.Text == "PlayInterstitialAd") ++asked;
    EXPECT_EQ(asked, 1);
    const int soldiers = ArmyManager::Instance()->SoldierCount();
    RunSeconds(1.2);
    EXPECT_EQ(ArmyManager::Instance()->SoldierCount(), soldiers);
}

TEST_F(GameLogicTest, AFightWithoutFriendlySoldiersIsLost) {
    Launch(1);
    TapAndApproach();
    ArmyManager* army = ArmyManager::Instance();
    std::vector<eng::Ref<SoldierUnit>> all = army->mSoldierList;
    for (const auto& ref : all) {
        army->RemoveSoldier(ref.Get());
        eng::Destroy(ref);
    }
    RunFrames(1);
    ASSERT_EQ(army->SoldierCount(), 0);
    UI().GetUI<PanelGame>()->mBtnFight->Click();
    RunSeconds(0.6);
    EXPECT_TRUE(Game()->IsEnd);
    EXPECT_FALSE(Game()->IsWin);
    RunSeconds(1.1);
    EXPECT_TRUE(Opened(UI().GetUI<PanelLose>()));
}

TEST_F(GameLogicTest, LevelTwentyOneAndBeyondPlayTheDefaultRecord) {
    Launch(21);
    GameLogic* game = Game();
    EXPECT_GE(game->mNumPerWave, 15);
    EXPECT_LE(game->mNumPerWave, 20);
    EXPECT_EQ(EnemyManager::Instance()->SoldierCount(), game->mNumPerWave);
}

}  // namespace
