/*
 * Checks how saved data is encoded and when it changes. DataManager puts booleans, longs and lists
 * on top of the integers and strings of Preferences, and GameManager keeps the first-run defaults
 * and the current level there. The tests write through one layer and read through the other, so
 * they pin the stored form and not just a round trip. Preferences, the build id and the managers
 * are shared state, which is why some tests reset or reopen them between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "game/content/GameContent.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/TimerManager.h"
#include "support/EngineTest.h"

namespace {

using eng::Preferences;
using game::DataManager;
using game::GameManager;
using List = std::vector<std::string>;

class SavedDataTest : public testsupport::EngineTest {
protected:
    DataManager& Data() { return *DataManager::Instance(); }
};

TEST_F(SavedDataTest, BooleansLongsAndListsUseTheirTextAndIntegerEncodings) {
    Data().SetBool("b", true);
    EXPECT_EQ(Preferences::GetInt("b"), 1);
    // Only 1 counts as true, so any other stored integer, such as 2, reads as false.
    Preferences::SetInt("b", 2);
    EXPECT_FALSE(Data().GetBool("b"));
    EXPECT_FALSE(Data().GetBool("missing"));
    Data().SetBool(game::DataKey::ToggleVibrate, true);
    EXPECT_EQ(Preferences::GetInt("ToggleVibrate"), 1);

    Data().SetLong("l", -5);
    // Longs are stored as decimal text, which keeps values that an int cannot hold, down to
    // INT64_MIN.
    EXPECT_EQ(Preferences::KindOf("l"), Preferences::Kind::String);
    EXPECT_EQ(Preferences::GetString("l"), "-5");
    EXPECT_EQ(Data().GetLong("l", 0), -5);
    EXPECT_EQ(Data().GetLong("missing", 42), 42);
    Data().SetLong("l", INT64_MIN);
    EXPECT_EQ(Data().GetLong("l", 0), INT64_MIN);
    // The whole text must be a number that fits, otherwise the default of 9 comes back.
    // 9223372036854775808 is one more than the largest 64-bit value, and even a leading space is
    // refused.
    for (const char* bad : {"12abc", "", " 7", "9223372036854775808", "1.5"}) {
        Preferences::SetString("l", bad);
        EXPECT_EQ(Data().GetLong("l", 9), 9) << bad;
    }

    // Written and Read differ where the comma-joined text loses information, as with an empty
    // element on its own or a comma inside one.
    struct ListCase {
        List Written;
        std::string Stored;
        List Read;
    };
    const std::vector<ListCase> lists = {
        {{"a", "b", "c"}, "a,b,c", {"a", "b", "c"}},
        {{"a", "", "b"}, "a,,b", {"a", "", "b"}},
        {{}, "", {}},
        {{""}, "", {}},                   // a single empty element reads back as no element
        {{"x,y"}, "x,y", {"x", "y"}},     // no escaping
        {{"a", ""}, "a,", {"a", ""}},
    };
    for (const ListCase& c : lists) {
        Data().SetList("list", c.Written);
        // The default "?" tells a stored empty string from a missing key.
        EXPECT_EQ(Preferences::GetString("list", "?"), c.Stored);
        // For the empty text the result must be an empty list and not the default, because the key
        // exists.
        EXPECT_EQ(Data().GetList("list", "default"), c.Read) << c.Stored;
    }
    // The default of a list is given as text and split at the commas just like a stored value.
    EXPECT_EQ(Data().GetList("missing", "x,y"), (List{"x", "y"}));
    EXPECT_EQ(Data().GetFloat("missing"), 0.0f);
    EXPECT_EQ(Data().GetStr("missing", "d"), "d");
}

TEST_F(SavedDataTest, FirstRunSetsDefaultsAndAnUpdateResetsOnlyTheDebugSkin) {
    // The build id itself becomes a key: "B1" stored as 1 marks this build as seen.
    eng::Device::SetBuildId("B1");
    GameManager& gm = *GameManager::Instance();
    gm.SetDefault();
    for (const char* key : {"FirstIn", "ToggleSound", "ToggleVibrate", "B1"}) EXPECT_EQ(Preferences::GetInt(key), 1) << key;
    EXPECT_EQ(Preferences::GetInt("TestSkin"), 2);
    // The level is left out of the defaults; without the key, CurLevel() answers 1.
    EXPECT_FALSE(Preferences::HasKey("CurLevel"));
    EXPECT_EQ(gm.CurLevel(), 1);

    // The player plays on, mutes the sound and picks a skin on the debug panel.
    gm.SetCurLevel(7);
    Data().SetBool(game::DataKey::ToggleSound, false);
    Data().SetInt(game::TestData::TestSkin, 101);
    gm.SetDefault();  // same build again: nothing changes
    EXPECT_EQ(Preferences::GetInt("TestSkin"), 101);
    EXPECT_EQ(Preferences::GetInt("ToggleSound"), 0);

    // FirstIn is already stored but the key B2 is not, so this counts as an update: the skin goes
    // back to 2 while the muted sound and level 7 stay.
    eng::Device::SetBuildId("B2");
    gm.SetDefault();
    EXPECT_EQ(Preferences::GetInt("TestSkin"), 2);
    EXPECT_EQ(Preferences::GetInt("B2"), 1);
    EXPECT_EQ(gm.CurLevel(), 7);
    EXPECT_EQ(Preferences::GetInt("ToggleSound"), 0);
    EXPECT_EQ(Preferences::GetInt("ToggleVibrate"), 1);
    EXPECT_EQ(Preferences::GetInt("FirstIn"), 1);
}

TEST_F(SavedDataTest, DefaultsAndLevelProgressReachTheDiskWithoutAnExplicitSave) {
    const std::string dir = TempDir();
    ASSERT_TRUE(Preferences::Open(dir));
    eng::Device::SetBuildId("B1");
    GameManager::Instance()->SetDefault();
    GameManager::Instance()->SetCurLevel(4);
    // Emptying the memory first means that Close has none of these values left to write, so it
    // cannot hide a missing save. What the reopened store holds must have reached the disk
    // earlier.
    Preferences::ResetMemory();
    Preferences::Close();
    // What a crash would leave: only what was saved.
    ASSERT_TRUE(Preferences::Open(dir));
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 4);
    EXPECT_EQ(Preferences::GetInt("FirstIn"), 1);
    EXPECT_EQ(Preferences::GetInt("B1"), 1);
    Preferences::Close();
}

TEST_F(SavedDataTest, StartUpLoadsTheBattleSceneWithNoOldTimerLeft) {
    game::GameContent::RegisterAll();
    int fired = 0;
    auto old = game::TimerManager::Instance()->CreateTimerUnit();
    // The callback counts into fired, so a timer that lived on could show itself there. The checks
    // on old below also catch one whose time had not come yet.
    old->StartTimer([&] { ++fired; }, 0.05f);
    game::TimerManager* timers = game::TimerManager::Instance();

    eng::SceneManager::LoadSceneNow(0);
    RunFrames(3);
    // Only scene 0 is loaded by hand; within three frames start-up must have made the battle scene
    // the active one.
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), GameManager::BATTLE_SCENE);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    EXPECT_EQ(Preferences::GetInt("FirstIn"), 1);
    EXPECT_EQ(fired, 0);
    // The battle scene makes timers of its own; none of the old scene's is left.
    EXPECT_FALSE(old->IsAvailable());
    for (const auto& unit : timers->mTimerList) EXPECT_NE(unit, old);
    // The services outlive the scene change.
    EXPECT_EQ(game::TimerManager::Instance(), timers);
}

// "CurLevel" written with another kind (an older build, a hand edit) still plays its level; a
// level below 1 plays level 1 and says so once, and the stored value is left for the next win.
TEST_F(SavedDataTest, TheSavedLevelIsReadAsMeant) {
    // Store writes the level in one particular kind, Level is what CurLevel() must make of it, and
    // Warns tells whether a warning is due.
    struct Case {
        const char* Name;
        void (*Store)();
        int Level;
        bool Warns;
    };
    // Whole numbers count in whatever kind they are stored, so 6.0 and the text 6 both give level
    // 6. 6.5 is no level and falls back to 1 with a warning, as the numbers below 1 do.
    const Case cases[] = {
        {"float 6.0", [] { Preferences::SetFloat("CurLevel", 6.0f); }, 6, false},
        {"text 6", [] { Preferences::SetString("CurLevel", "6"); }, 6, false},
        {"int -5", [] { Preferences::SetInt("CurLevel", -5); }, 1, true},
        {"int 0", [] { Preferences::SetInt("CurLevel", 0); }, 1, true},
        {"text -5", [] { Preferences::SetString("CurLevel", "-5"); }, 1, true},
        {"float 6.5", [] { Preferences::SetFloat("CurLevel", 6.5f); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the stored keys, the running objects and the captured log gives each case a new
        // GameManager, so a warning given in the case before cannot silence or inflate this one.
        Preferences::ResetMemory();
        eng::Runtime::Reset();
        eng::Log::ClearCaptured();
        c.Store();
        EXPECT_EQ(GameManager::Instance()->CurLevel(), c.Level);
        // The second read is on purpose: the warning count below must still be 1 after it.
        EXPECT_EQ(GameManager::Instance()->CurLevel(), c.Level);
        EXPECT_EQ(Warnings("CurLevel"), c.Warns ? 1 : 0);
    }
}

}  // namespace
