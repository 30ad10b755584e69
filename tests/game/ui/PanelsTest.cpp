/*
 * Drives the game's panels through the real interface tree and checks what they show, save and
 * switch. The fixture builds the battle canvas and an audio manager; tests then open panels
 * through the UI manager, click buttons found by path, and read the result from the widgets, the
 * saved data or the engine. Panels take the saved values in when they open, so a test stores
 * level, skin or toggles before opening. Tweens, confetti, scene loads and destruction need frames
 * to pass before their result can be read.
 */
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/BattleCanvas.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIConfetti.h"
#include "game/ui/UIResultSummary.h"
#include "game/ui/UILevelSpot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISlicedBar.h"
#include "game/ui/UIToggleSwap.h"
#include "support/EngineTest.h"

namespace {

using namespace game;

class PanelsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
        // The registry is static and may still hold scene 1 from an earlier test, so it is
        // registered only when absent.
        if (!eng::SceneManager::IsRegistered(1)) eng::SceneManager::Register(1, "Battle", [] {});
        eng::Runtime::BeginConstruction();
        mCanvas = &BattleCanvas::Build();
        eng::GameObject::Create("Audio")->AddComponent<AudioManager>();
        eng::Runtime::EndConstruction();
        // The manager is fetched after construction has ended, when the canvas that carries the
        // interface is complete.
        mUI = UIManager::Instance();
    }
    void TearDown() override {
        // One test installs its own configuration; unloading it keeps the debug flag from leaking
        // into the next test.
        GameConfig::Unload();
        EngineTest::TearDown();
    }
    // Finds a button by its slash-separated path below the canvas. Neither step is checked for
    // null, so the path must exist and its object must carry a Button.
    eng::Button& ButtonAt(const std::string& pPath) {
        return *mCanvas->GetTransform().Find(pPath)->GetGameObject().GetComponent<eng::Button>();
    }
    eng::GameObject* mCanvas = nullptr;
    UIManager* mUI = nullptr;
};

TEST_F(PanelsTest, EveryPanelStartsHidden) {
    for (const char* name :
         {"PanelMain", "PanelGame", "PanelWin", "PanelLose", "PanelPause", "PanelSettings", "PanelDebug"}) {
        eng::Transform* panel = mCanvas->GetTransform().Find(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(panel->GetGameObject().IsActiveSelf()) << name;
    }
}

TEST_F(PanelsTest, MainPanelShowsTheGroupOfFiveAroundTheSavedLevel) {
    struct Case {
        int Level;
        float Bar;
        int FirstSpot;
        int Current;  // index of the current spot
    };
    // Levels are shown in groups of five, and the bar covers the four steps between them. Level 7
    // belongs to the group 6 to 10, is its second spot (index 1) and fills 1 / 4 = 0.25; level 5
    // closes the group 1 to 5 with a full bar.
    for (const Case& c : {Case{1, 0.0f, 1, 0}, Case{5, 1.0f, 1, 4}, Case{6, 0.0f, 6, 0}, Case{7, 0.25f, 6, 1}}) {
        GameManager::Instance()->SetCurLevel(c.Level);
        PanelMain* panel = mUI->OpenUI<PanelMain>();
        EXPECT_FLOAT_EQ(panel->mBarLevel->Val(), c.Bar) << c.Level;
        ASSERT_EQ(panel->mSpots.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            UILevelSpot& spot = *panel->mSpots[static_cast<size_t>(i)];
            const int shown = c.FirstSpot + i;
            EXPECT_EQ(spot.mTxtLevel->GetText(), std::to_string(shown)) << c.Level;
            // The finish sign is for levels below the saved one, so the current level does not
            // carry it yet.
            EXPECT_EQ(spot.mGoFinish->IsActiveSelf(), shown < c.Level) << c.Level << " spot " << shown;
            EXPECT_EQ(spot.mGoCurrent->IsActiveSelf(), i == c.Current) << c.Level << " spot " << shown;
        }
        // Closing lets the next pass open the panel anew and read the new level.
        panel->Close();
    }
}

TEST_F(PanelsTest, SettingsButtonOpensDebugPanelOnlyInDebugBuilds) {
    auto config = std::make_shared<GameConfig>();
    GameConfig::SetInstance(config);
    mUI->OpenUI<PanelMain>();
    ButtonAt("PanelMain/BtnSettings").Click();
    EXPECT_TRUE(mUI->GetUI<PanelSettings>()->IsOpened());
    EXPECT_FALSE(mUI->GetUI<PanelDebug>()->IsOpened());
    mUI->GetUI<PanelSettings>()->Close();
    // The installed configuration is this same object, so the flag takes effect at the next click
    // without a reload.
    config->IsDebug = true;
    ButtonAt("PanelMain/BtnSettings").Click();
    // Main, settings and debug are open, with the debug panel last and therefore on top.
    ASSERT_EQ(mUI->OpenedPanels().size(), 3u);
    EXPECT_EQ(mUI->OpenedPanels().back(), mUI->GetUI<PanelDebug>());
    // The main panel's background tap closes it; nothing else closes it.
    EXPECT_TRUE(mUI->GetUI<PanelMain>()->IsOpened());
    ButtonAt("PanelMain").Click();
    EXPECT_FALSE(mUI->GetUI<PanelMain>()->IsOpened());
}

TEST_F(PanelsTest, InLevelPanelOpensBareAndBothFightButtonsFight) {
    PanelGame* panel = mUI->OpenUI<PanelGame>();
    EXPECT_FALSE(panel->mBtnFight->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(panel->mGobStuck->IsActiveSelf());
    EXPECT_FALSE(panel->mBarFriendBaseHp->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(panel->mBarEnemyBaseHp->GetGameObject().IsActiveSelf());
    int fights = 0;
    panel->DelFight = [&] { ++fights; };
    panel->ShowFightBtn(true);
    panel->ShowStuckTip(true);
    ButtonAt("PanelGame/BtnFight").Click();
    ButtonAt("PanelGame/StuckTip/BtnFight2").Click();
    EXPECT_EQ(fights, 2);
    // The button inside the stuck tip is independent of the main one: hiding the first leaves the
    // second visible.
    panel->ShowFightBtn(false);
    EXPECT_TRUE(panel->mBtnFight2->GetGameObject().IsActiveInHierarchy());
    panel->UpdateEnemyHpBar(0.75f);
    EXPECT_FLOAT_EQ(panel->mBarEnemyBaseHp->Val(), 0.75f);
}

// The pause button opens the pause panel over the level; while it is open game time stands still
// and the fight buttons do nothing; resume closes it and gives both back.
TEST_F(PanelsTest, PauseHoldsTimeAndTheFightUntilResume) {
    PanelGame* game = mUI->OpenUI<PanelGame>();
    int fights = 0;
    game->DelFight = [&] { ++fights; };
    game->ShowFightBtn(true);
    ButtonAt("PanelGame/BtnPause").Click();
    ASSERT_TRUE(mUI->GetUI<PanelPause>()->IsOpened());
    EXPECT_EQ(mUI->OpenedPanels().back(), mUI->GetUI<PanelPause>());
    EXPECT_TRUE(eng::Application::IsPaused());
    const double before = eng::Time::GameTime();
    RunFrames(30);
    // Exact equality is intended, because a paused clock must not advance at all over the 30
    // frames.
    EXPECT_EQ(eng::Time::GameTime(), before);
    // The button can still be clicked under the pause panel, so it is the click's handling that
    // has to hold the fight back.
    ButtonAt("PanelGame/BtnFight").Click();
    EXPECT_EQ(fights, 0);
    ButtonAt("PanelPause/BtnResume").Click();
    EXPECT_FALSE(mUI->GetUI<PanelPause>()->IsOpened());
    EXPECT_FALSE(eng::Application::IsPaused());
    RunFrames(30);
    EXPECT_GT(eng::Time::GameTime(), before);
    ButtonAt("PanelGame/BtnFight").Click();
    EXPECT_EQ(fights, 1);
    // A scene left with the panel open leaves no pause behind.
    ButtonAt("PanelGame/BtnPause").Click();
    // Destruction takes effect within the next frame, and the panel has to release the pause as it
    // goes. mCanvas must not be used after this.
    eng::Destroy(mCanvas);
    RunFrames(1);
    EXPECT_FALSE(eng::Application::IsPaused());
}

// The result panels name the level and both armies' points in each of the three languages; a
// win bursts confetti that is gone after its lifetime.
TEST_F(PanelsTest, ResultPanelsNameTheLevelAndPointsInEveryLanguage) {
    struct Case {
        const char* Lang;
        const char* Cleared;
        const char* Failed;
        const char* Friend;
    };
    for (const Case& c : {Case{"en", "Level 7 cleared", "Level 7 failed", "Your army 120"},
                          Case{"zh-Hans", "第7关 通关！", "第7关 失败", "我方兵力 120"},
                          Case{"ja", "レベル7 クリア！", "レベル7 失敗", "味方の戦力 120"}}) {
        // Adds the language to the message of a failure in this pass, since the checks are the
        // same for each one.
        SCOPED_TRACE(c.Lang);
        eng::Device::SetLanguageCode(c.Lang);
        PanelWin* win = mUI->OpenUI<PanelWin>();
        win->ShowResult(7, 120, 95);
        EXPECT_EQ(win->mSummary->mTxtLevel->GetText(), c.Cleared);
        EXPECT_EQ(win->mSummary->mTxtFriendPoints->GetText(), c.Friend);
        // For the enemy only the number is checked, so the wording around it may differ between
        // languages.
        EXPECT_NE(win->mSummary->mTxtEnemyPoints->GetText().find("95"), std::string::npos);
        EXPECT_EQ(win->mConfetti->Live(), UIConfetti::PIECES);
        // The extra 0.1 seconds carry the clock safely past the end of the confetti's life.
        RunSeconds(UIConfetti::LIFETIME + 0.1);
        EXPECT_EQ(win->mConfetti->Live(), 0);
        mUI->CloseUI<PanelWin>();
        PanelLose* lose = mUI->OpenUI<PanelLose>();
        lose->ShowResult(7, 120, 95);
        EXPECT_EQ(lose->mSummary->mTxtLevel->GetText(), c.Failed);
        mUI->CloseUI<PanelLose>();
    }
    eng::Device::SetLanguageCode("");
}

TEST_F(PanelsTest, ArmyRatioTweensToTheFriendlyShare) {
    PanelGame* panel = mUI->OpenUI<PanelGame>();
    struct Case {
        int Friend, Enemy;
        float Fill;
    };
    // The fill is friend / (friend + enemy), so 30 against 10 gives 0.75. Two empty armies would
    // divide zero by zero and show an even 0.5 instead.
    for (const Case& c : {Case{0, 20, 0.0f}, Case{30, 10, 0.75f}, Case{0, 0, 0.5f}}) {
        panel->SetArmy(c.Friend, c.Enemy);
        // The picture moves towards its value over time, so it is read after 0.35 seconds, while
        // the two numbers are plain text.
        RunSeconds(0.35);
        EXPECT_NEAR(panel->mImgArmyRatio->GetFillAmount(), c.Fill, 1e-4) << c.Friend << ":" << c.Enemy;
        EXPECT_EQ(panel->mTxtFriendArmy->GetText(), std::to_string(c.Friend));
        EXPECT_EQ(panel->mTxtEnemyArmy->GetText(), std::to_string(c.Enemy));
    }
    // A new value stops the running tween instead of fighting it.
    panel->SetArmy(10, 30);
    // After 0.1 seconds the tween towards 10 / 40 = 0.25 is still on its way when the next value
    // arrives; the end must be 0.75.
    RunSeconds(0.1);
    panel->SetArmy(30, 10);
    RunSeconds(0.35);
    EXPECT_NEAR(panel->mImgArmyRatio->GetFillAmount(), 0.75f, 1e-4);
}

TEST_F(PanelsTest, SettingsTogglesShowSavedValuesAndSaveAndApplyFlips) {
    DataManager* data = DataManager::Instance();
    data->SetBool(DataKey::ToggleSound, false);
    data->SetBool(DataKey::ToggleVibrate, true);
    AudioManager* audio = AudioManager::Instance();
    PanelSettings* panel = mUI->OpenUI<PanelSettings>();
    EXPECT_FALSE(panel->mTglSound->IsOn());
    EXPECT_TRUE(panel->mTglSound->mSignOff->IsActiveSelf());
    // The audio manager was built before the value was saved, yet agrees with it once the panel is
    // open.
    EXPECT_FALSE(audio->IsSoundOn());
    EXPECT_TRUE(panel->mTglVibrate->IsOn());

    // One click has to flip the toggle, save the value and apply it to the audio manager.
    ButtonAt("PanelSettings/Window/TglSound").Click();
    EXPECT_TRUE(data->GetBool(DataKey::ToggleSound));
    EXPECT_TRUE(audio->IsSoundOn());
    ButtonAt("PanelSettings/Window/TglVibrate").Click();
    EXPECT_FALSE(data->GetBool(DataKey::ToggleVibrate));

    ButtonAt("PanelSettings/Window/BtnClose").Click();
    EXPECT_FALSE(panel->IsOpened());
    // Closed, the panel no longer listens.
    panel->mTglVibrate->SetIsOn(true);
    EXPECT_FALSE(data->GetBool(DataKey::ToggleVibrate));
}

TEST_F(PanelsTest, DebugRestartSavesClampedSkinAndLevel) {
    struct Case {
        std::string Skin, Level;
        int SavedSkin, SavedLevel;
    };
    // The skin field takes a position, not an identifier: 3 is saved as 101, while 9 is beyond the
    // list and becomes the last entry, 102. Negative or unreadable skins fall to 0, and levels to
    // 1. The whole text must be a number, so "3a" gives level 1 and not 3.
    const Case cases[] = {{"3", "12", 101, 12}, {"9", "4", 102, 4}, {"0", "", 0, 1}, {"-2", "-7", 0, 1},
                          {"x", "3a", 0, 1}};
    for (const Case& c : cases) {
        PanelDebug* panel = mUI->OpenUI<PanelDebug>();
        panel->mIptSkin->SetText(c.Skin);
        panel->mIptLevel->SetText(c.Level);
        ButtonAt("PanelDebug/Window/BtnRestart").Click();
        // The default of -100 is no expected result, so a skin that was never saved would show.
        EXPECT_EQ(DataManager::Instance()->GetInt(TestData::TestSkin, -100), c.SavedSkin) << c.Skin;
        EXPECT_EQ(GameManager::Instance()->CurLevel(), c.SavedLevel) << c.Level;
        // The click only requests the load; it is carried out in the frame that follows and takes
        // the old canvas with it.
        EXPECT_TRUE(eng::SceneManager::HasPendingLoad());
        RunFrames(1);
        mCanvas = nullptr;
        // The reload built an empty stand-in scene; build the interface again.
        eng::Runtime::BeginConstruction();
        mCanvas = &BattleCanvas::Build();
        eng::Runtime::EndConstruction();
        // The previous manager went with the old scene, so the pointer has to be fetched again for
        // the next pass.
        mUI = UIManager::Instance();
    }
}

TEST_F(PanelsTest, DebugPanelShowsSkinPositionAndLevel) {
    GameManager::Instance()->SetCurLevel(9);
    DataManager::Instance()->SetInt(TestData::TestSkin, 101);
    PanelDebug* panel = mUI->OpenUI<PanelDebug>();
    // The panel turns the saved identifier back into its position, so 101 shows as 3. The 5 saved
    // further down is not in the list and shows as -1.
    EXPECT_EQ(panel->mIptSkin->GetText(), "3");
    EXPECT_EQ(panel->mIptLevel->GetText(), "9");
    panel->Close();
    DataManager::Instance()->SetInt(TestData::TestSkin, 5);
    mUI->OpenUI<PanelDebug>();
    EXPECT_EQ(panel->mIptSkin->GetText(), "-1");
    ButtonAt("PanelDebug").Click();
    EXPECT_FALSE(panel->IsOpened());
}

TEST_F(PanelsTest, PointerOverAnOpenPanelTouchesTheInterface) {
    const glm::vec2 middle(540.0f, 960.0f);
    // The pointer is moved once, while the panels change under it, so the answer must follow the
    // panels open at the time of asking.
    eng::EventSystem::PointerMove(middle);
    EXPECT_FALSE(mUI->IsTouchUI());
    mUI->OpenUI<PanelMain>();
    EXPECT_TRUE(mUI->IsTouchUI());
    // The in-level panel leaves the middle of the screen to the board.
    mUI->GetUI<PanelMain>()->Close();
    mUI->OpenUI<PanelGame>();
    EXPECT_FALSE(mUI->IsTouchUI());
}

TEST_F(PanelsTest, SlicedBarClampsItsValue) {
    UISlicedBar& bar = *mUI->OpenUI<PanelGame>()->mBarFriendBaseHp;
    // Values outside 0 to 1 are pulled to the nearer end: 1.7 becomes 1 and -0.5 becomes 0.
    for (auto [in, out] : {std::pair{1.7f, 1.0f}, {0.25f, 0.25f}, {-0.5f, 0.0f}}) {
        bar.SetVal(in);
        EXPECT_FLOAT_EQ(bar.Val(), out) << in;
    }
}

TEST_F(PanelsTest, ToggleSwapNotifiesEverySetAndSwapsSigns) {
    UIToggleSwap& toggle = *mUI->OpenUI<PanelSettings>()->mTglSound;
    std::vector<bool> heard;
    toggle.OnSwitch.AddListener([&](bool pOn) { heard.push_back(pOn); });
    toggle.SetIsOn(true);
    // Setting the same value again still notifies, so listeners must cope with repeats. The click
    // then flips the toggle and reports false as the third entry.
    toggle.SetIsOn(true);
    toggle.OnClick();
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(toggle.mSignOn->IsActiveSelf());
    EXPECT_TRUE(toggle.mSignOff->IsActiveSelf());
}

}  // namespace
