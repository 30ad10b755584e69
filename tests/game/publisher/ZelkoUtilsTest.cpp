/*
 * Checks the publisher helpers by calling them and then reading the effect back from the engine's
 * own records: the preferences, the list of opened addresses, the captured log, the clipboard and
 * the prepared notifications. Clock, language code and device model are static state, so a test
 * that depends on one sets it before the call under test. The notch and reminder tests run tables
 * of cases, because their rules turn on boundaries that a single value would not show.
 */
#include "game/publisher/util/ZelkoUtils.h"

#include "engine/core/Preferences.h"
#include "game/publisher/util/LocalNotificationManager.h"
#include "game/publisher/util/XAdaptor.h"
#include "game/publisher/util/StaticOtherConfig.h"
#include "game/ui/NativeTool.h"
#include "PublisherTest.h"

namespace {

using game::ZelkoUtils;

class ZelkoUtilsTest : public pubtest::PublisherTest {};

TEST_F(ZelkoUtilsTest, StorageKeysCarryThePrefix) {
    // The 5 is stored under the bare name, so the helper must not see it and answers with the
    // default 0. Its own write of 2 then lands under "Zelko_IV1ReachTimes" beside it.
    eng::Preferences::SetInt("IV1ReachTimes", 5);
    EXPECT_EQ(ZelkoUtils::GetPlayerPrefsIntByKey("IV1ReachTimes", 0), 0);
    ZelkoUtils::SavePlayerPrefsIntByKeyValue("IV1ReachTimes", 2);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_IV1ReachTimes"), 2);
    ZelkoUtils::SavePlayerPrefsStringByKeyValue("Note", "a");
    EXPECT_EQ(eng::Preferences::GetString("Zelko_Note"), "a");
}

TEST_F(ZelkoUtilsTest, FirstCheckHoldsOnceAcrossARestart) {
    const std::string dir = TempDir();
    ASSERT_TRUE(eng::Preferences::Open(dir));
    // The first question also records the answer, which is why the same call gives false straight
    // afterwards.
    EXPECT_TRUE(ZelkoUtils::IfFirstCheckPlayerPrefs("rate_shown"));
    EXPECT_FALSE(ZelkoUtils::IfFirstCheckPlayerPrefs("rate_shown"));
    eng::Preferences::Close();  // every write was saved at once
    ASSERT_TRUE(eng::Preferences::Open(dir));
    EXPECT_FALSE(ZelkoUtils::IfFirstCheckPlayerPrefs("rate_shown"));
    eng::Preferences::Close();
}

TEST_F(ZelkoUtilsTest, StoredDatesReadBack) {
    // A key that was never written reads as 1 January 1990, so callers get a valid old date
    // instead of an error.
    EXPECT_EQ(ZelkoUtils::GetDateTimeFromPlayerPrefs("Never"), (eng::DateTime{1990, 1, 1, 0, 0, 0}));
    SetNow("2026-02-03 04:05:06");
    ZelkoUtils::SaveCurrTime2PlayerPrefs("Seen");
    EXPECT_EQ(eng::Preferences::GetString("Zelko_Seen"), "2026-02-03 04:05:06");
    EXPECT_EQ(ZelkoUtils::GetDateTimeFromPlayerPrefs("Seen"), (eng::DateTime{2026, 2, 3, 4, 5, 6}));
    // Text that is not a date reads back as the same 1990 date, and a warning naming the key is in
    // the log by then.
    ZelkoUtils::SaveCurrTime2PlayerPrefsWithStringDate("Odd", "yesterday");
    EXPECT_EQ(ZelkoUtils::GetDateTimeFromPlayerPrefs("Odd"), (eng::DateTime{1990, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "Odd"));
}

TEST_F(ZelkoUtilsTest, FloatEqualityTolerance) {
    // The two differences, 5e-7 and 2e-6, lie on either side of the tolerance. The last case
    // compares with zero, where a tolerance relative to the values would refuse 5e-7, so the
    // tolerance must be absolute.
    EXPECT_TRUE(ZelkoUtils::equalDouble(1.0, 1.0 + 5e-7));
    EXPECT_FALSE(ZelkoUtils::equalDouble(1.0, 1.0 + 2e-6));
    EXPECT_TRUE(ZelkoUtils::FloatEqual(0.0f, -5e-7f));
}

TEST_F(ZelkoUtilsTest, ChineseLanguagesCount) {
    for (const char* code : {"zh", "zh-Hans", "zh-Hant"}) {
        eng::Device::SetLanguageCode(code);
        EXPECT_TRUE(ZelkoUtils::IsCN()) << code;
        EXPECT_TRUE(game::LocalNotificationManager::isChinese()) << code;
    }
    eng::Device::SetLanguageCode("ja");
    EXPECT_FALSE(ZelkoUtils::IsCN());
}

TEST_F(ZelkoUtilsTest, LinksOpenTheConfiguredAddresses) {
    eng::Device::ClearOpenedUrls();
    ZelkoUtils::OpenPrivacyURL();
    ZelkoUtils::JoinQQGroup();
    ZelkoUtils::OpenReviewURL();
    const auto& opened = eng::Device::OpenedUrls();
    // This stops the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], platform::Settings::Get().PrivacyUrl);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(opened[1].rfind("mqqapi://", 0), 0u);
    EXPECT_EQ(opened[2].rfind(platform::Settings::Get().REVIEW_URL, 0), 0u);
}

TEST_F(ZelkoUtilsTest, FirstEventIsSentOncePerInstallation) {
    ZelkoUtils::LogFirstEvent(game::ZelkoLogType::Tenjin, "first_fight");
    ZelkoUtils::LogFirstEvent(game::ZelkoLogType::Tenjin, "first_fight");
    EXPECT_EQ(Events("attribution"), std::vector<std::string>{"first_fight"});
}

TEST_F(ZelkoUtilsTest, ShareCopiesTheLinkAndReportsSuccessAtOnce) {
    int results = 0;
    bool ok = false;
    game::NativeTool::Share("Grid Legion", "https://gridlegion.example.com/get", [&](bool r) {
        ++results;
        ok = r;
    });
    // The callback has already run, exactly once, when Share returns, so the captured locals are
    // still alive.
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(platform::NativePlugin::GetInstance().Clipboard(), "https://gridlegion.example.com/get");
}

TEST_F(ZelkoUtilsTest, NotchRuleByModelAndScreen) {
    struct Case {
        const char* Model;
        int W, H;
        bool Expected;
    };
    // Where the ratio decides, 2436 / 1125 is about 2.17 and counts as a notch, while 1334 / 750
    // is about 1.78 and does not. A screen of 0 x 0 must give a plain false.
    const Case cases[] = {
        {"iPhone12,8", 1125, 2436, false},  // the model decides; the ratio is not asked
        {"iPhone12,1", 750, 1334, true},
        {"iPhone10,3", 750, 1334, true},
        {"iPhone10,6", 750, 1334, true},
        {"iPhone10,4", 750, 1334, false},   // other minors of 10: the ratio
        {"iPhone10,4", 1125, 2436, true},
        {"iPhone13,2", 750, 1334, true},
        {"iPhone9,1", 750, 1334, false},
        {"iPhone9,1", 1125, 2436, true},
        {"iPhone", 1125, 2436, true},       // no numbers: the ratio
        {"iPhoneX,Y", 750, 1334, false},
        {"Linux PC", 1080, 1920, false},
        {"Linux PC", 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::XAdaptor::IsIphoneX(c.Model, c.W, c.H), c.Expected) << c.Model << " " << c.W << "x" << c.H;
}

TEST_F(ZelkoUtilsTest, NotchLowersTheTopEdge) {
    eng::Device::SetDeviceModel("iPhone12,1");
    eng::Ref<eng::GameObject> o = eng::GameObject::Create("Top");
    eng::Runtime::BeginConstruction();
    eng::UIRect* rect = o->AddComponent<eng::UIRect>();
    // The offset is set before construction ends; afterwards the top has moved from 0 to -65 and x
    // is still 12.
    rect->SetOffsetMax({12.0f, 0.0f});
    o->AddComponent<game::XAdaptor>();
    eng::Runtime::EndConstruction();
    EXPECT_EQ(rect->GetOffsetMax(), glm::vec2(12.0f, -65.0f));
    // The model is static device state, so it is put back for later tests.
    eng::Device::SetDeviceModel("Linux PC");
}

TEST_F(ZelkoUtilsTest, RemindersOnLosingFocus) {
    struct Case {
        const char* Now;
        const char* Morrow;
    };
    // The next-day reminder keeps the current time of day at 14:00 and 22:45, but moves to 22:00
    // when focus is lost at 23:30 or 05:59.
    const Case cases[] = {{"2026-04-10 23:30:00", "2026-04-11 22:00:00"},
                          {"2026-04-10 14:00:00", "2026-04-11 14:00:00"},
                          {"2026-04-10 05:59:00", "2026-04-11 22:00:00"},
                          {"2026-04-10 22:45:00", "2026-04-11 22:45:00"}};
    for (const Case& c : cases) {
        SetNow(c.Now);
        game::LocalNotificationManager& n = *game::LocalNotificationManager::Instance();
        n.OnApplicationFocus(false);
        const auto& p = n.Prepared();
        // Focus is lost four times with no return in between, and the count stays at seven, so a
        // new schedule replaces the old one.
        ASSERT_EQ(p.size(), 7u) << c.Now;
        EXPECT_EQ(p[0].FireTime, c.Morrow) << c.Now;
        // These entries do not follow the hour: they fall 2 and 6 days ahead at 19:10, and 3 and 7
        // days ahead at 20:05.
        EXPECT_EQ(p[1].FireTime, "2026-04-12 19:10:00");
        EXPECT_EQ(p[3].FireTime, "2026-04-16 19:10:00");
        EXPECT_EQ(p[4].FireTime, "2026-04-13 20:05:00");
        EXPECT_EQ(p[6].FireTime, "2026-04-17 20:05:00");
        EXPECT_NE(std::string(game::StaticOtherConfig::MorrowMsgEN).find(p[0].Text), std::string::npos);
    }
    game::LocalNotificationManager::Instance()->OnApplicationFocus(true);
    EXPECT_TRUE(game::LocalNotificationManager::Instance()->Prepared().empty());
    EXPECT_TRUE(eng::Log::CapturedContains("register apns first"));
    EXPECT_EQ(game::LocalNotificationManager::Instance()->getRandomString(3), "");
}

}  // namespace
