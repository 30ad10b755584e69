/*
 * Checks how an online parameter gets its text: a live value from remote_config.json, a copy kept
 * in Preferences, or the built-in default. Reading is not passive, because a DefaultValue call
 * that finds a live value also records an analytics event and stores the value. The parameters are
 * static members, so a test offers or stores its values first, then reads, then looks at the
 * events, preferences and captured log lines that the reads left behind.
 */
#include "game/publisher/params/StaticOnlineParams.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Preferences.h"
#include "PublisherTest.h"

namespace {

using game::StaticOnlineParams;

class StaticOnlineParamsTest : public pubtest::PublisherTest {
protected:
    // The unnamed stream closes at the end of its statement, so the file is completely written
    // before the data directory points at it. Call this before the reads that should see the
    // values.
    void OfferLive(const std::string& pJson) {
        const std::string dir = TempDir();
        std::ofstream(std::filesystem::path(dir) / "remote_config.json") << pJson;
        eng::Device::SetDataDirectory(dir);
    }
    // InitData comes first because it appends the new-user parameters to the list; Init would
    // otherwise run without them.
    void InitParams() {
        StaticOnlineParams::Instance()->InitData();
        StaticOnlineParams::Instance()->Init();
    }
};

TEST_F(StaticOnlineParamsTest, FreshInstallWithoutServiceKeepsDefaultsAndStoresNothing) {
    InitParams();
    EXPECT_EQ(StaticOnlineParams::IV1_PreTimesN_OnlineParam.DefaultValue(), "1");
    EXPECT_EQ(StaticOnlineParams::IV2_PerM_OnlineParam.DefaultValue(), "2");
    EXPECT_EQ(StaticOnlineParams::NewUserAdsCountOnlineParams.DefaultValue(), "10");
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_IV1_PerM"));
    EXPECT_TRUE(platform::AnalyticsLog::Records().empty());
}

TEST_F(StaticOnlineParamsTest, StoredCopyIsAdoptedWithoutUpload) {
    // The stored key is the parameter's key with "Zelko_" in front.
    eng::Preferences::SetString("Zelko_IV1_PerM", "3");
    eng::Preferences::SetString("Zelko_NewUserRVCount", "4");
    InitParams();
    EXPECT_EQ(StaticOnlineParams::IV1_PerM_OnlineParam.DefaultValue(), "3");
    EXPECT_EQ(StaticOnlineParams::NewUserRVCountOnlineParams.DefaultValue(), "4");  // appended by InitData
    EXPECT_TRUE(platform::AnalyticsLog::Records().empty());
    EXPECT_TRUE(eng::Log::CapturedContains("[StaticOnlineParams] 初始化Umeng在线参数，本地缓存值key ：IV1_PerM , value : 3"));
}

TEST_F(StaticOnlineParamsTest, LiveValueIsAdoptedUploadedAndStoredOnEveryRead) {
    OfferLive(R"({"IV1_MinTimeL": "20"})");
    auto& param = StaticOnlineParams::IV1_MinTimeL_OnlineParam;
    EXPECT_EQ(param.DefaultValue(), "20");
    EXPECT_EQ(eng::Preferences::GetString("Zelko_IV1_MinTimeL"), "20");
    EXPECT_EQ(param.DefaultValue(), "20");
    // Two reads, two identical events. The check stands before FloatValue, since that read may
    // report again.
    EXPECT_EQ(Events("event"), (std::vector<std::string>{"IV1_MinTimeL_20", "IV1_MinTimeL_20"}));
    EXPECT_FLOAT_EQ(param.FloatValue(), 20.0f);
}

TEST_F(StaticOnlineParamsTest, RefreshAdoptsOnlyOfferedValues) {
    OfferLive(R"({"IV2_PerM": "5"})");
    StaticOnlineParams::Instance()->parseGameOnlineConfig();
    EXPECT_TRUE(eng::Log::CapturedContains("[StaticOnlineParams] 拿到的Umeng在线参数， key ：IV2_PerM , value : 5"));
    // Comparing the whole list also proves that no other parameter reported anything.
    EXPECT_EQ(Events("event"), std::vector<std::string>{"IV2_PerM_5"});
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_IV1_PerM"));
}

// Every read of an offered value reports and stores it again: a 900 KB value once grew the event
// log by megabytes in a few levels. A value over 256 bytes is no live value at all, with one
// warning naming its key however often it is read; one of 256 bytes is still taken.
TEST_F(StaticOnlineParamsTest, ALiveValueOverTheSizeLimitIsNeitherAdoptedNorReportedNorStored) {
    const std::string huge(257, '9'), longest(256, '7');
    OfferLive(R"({"IV1_MinTimeL": ")" + huge + R"(", "IV2_PerM": ")" + longest + R"("})");
    InitParams();
    // Repeats both ways of reading after InitParams, so a warning given on every read would push
    // the count below past 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StaticOnlineParams::IV1_MinTimeL_OnlineParam.DefaultValue(), "15");
        StaticOnlineParams::Instance()->parseGameOnlineConfig();
    }
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_IV1_MinTimeL"));
    // rfind with position 0 matches only at the start, so this catches an event for the key
    // whatever value follows it.
    for (const std::string& name : Events("event")) EXPECT_EQ(name.rfind("IV1_MinTimeL", 0), std::string::npos) << name;
    int warnings = 0;
    for (const auto& line : eng::Log::Captured()) {
        EXPECT_EQ(line.Text.find(huge), std::string::npos) << "the value is not echoed";
        // The condition adds 1 for a warning line that names the key and 0 for other lines.
        warnings += line.Level == eng::LogLevel::Warning && line.Text.find("IV1_MinTimeL") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(StaticOnlineParams::IV2_PerM_OnlineParam.DefaultValue(), longest);
    EXPECT_EQ(eng::Preferences::GetString("Zelko_IV2_PerM"), longest);
    EXPECT_GE(CountEvent("IV2_PerM_" + longest), 1);
}

// A value that holds line breaks and terminal escapes is still a value (adopted and reported), but
// every log line that quotes it shows it in printable form: it cannot forge a line of its own.
TEST_F(StaticOnlineParamsTest, ALiveValueIsQuotedInPrintableFormOnly) {
    OfferLive(R"({"IV1_PerM": "3\nE forged line\u001b[2J", "NewUserAdsCount": "\r\nW x"})");
    InitParams();
    StaticOnlineParams::Instance()->parseGameOnlineConfig();
    EXPECT_EQ(StaticOnlineParams::IV1_PerM_OnlineParam.IntValue(), 1);  // not a number: the default
    // The result is dropped; the call is here for the log lines it may cause, which the loop below
    // scans.
    StaticOnlineParams::NewUserAdsCountOnlineParams.IntValue();
    EXPECT_EQ(StaticOnlineParams::IV1_PerM_OnlineParam.DefaultValue(), "3\nE forged line\x1b[2J");
    // Shows that the value did reach the log; without it the loop could pass because nothing was
    // quoted.
    ASSERT_TRUE(eng::Log::CapturedContains("3\\x0AE forged line\\x1B[2J"));
    for (const auto& line : eng::Log::Captured())
        EXPECT_EQ(line.Text.find_first_of("\n\r\x1b"), std::string::npos) << line.Text;
}

TEST_F(StaticOnlineParamsTest, InitDataTwiceVisitsTheNewUserParametersTwice) {
    StaticOnlineParams& p = *StaticOnlineParams::Instance();
    p.InitData();
    p.InitData();
    // The count includes the new-user entries twice, as InitData does not look for entries already
    // in the list.
    EXPECT_EQ(p.onlineParamsList.size(), 11u);
    p.Init();
    EXPECT_EQ(StaticOnlineParams::NewUserPassXLevelOnlineParams.DefaultValue(), "15");
}

TEST_F(StaticOnlineParamsTest, NumbersReadInTheInvariantFormAndFallBackOtherwise) {
    // Warns covers both reads of a case, as the log is cleared once before them. "2.5" warns
    // although the float read takes it, because the integer read falls back to the default 10.
    struct Case {
        const char* Text;
        int Int;
        float Float;
        bool Warns;
    };
    const Case cases[] = {{"7", 7, 7.0f, false},   {" 7 ", 7, 7.0f, false}, {"-2", -2, -2.0f, false},
                          {"2.5", 10, 2.5f, true}, {"abc", 10, 10.0f, true}, {"", 10, 10.0f, true},
                          {"1,5", 10, 10.0f, true}};
    auto& param = StaticOnlineParams::NewUserAdsCountOnlineParams;
    for (const Case& c : cases) {
        eng::Log::ClearCaptured();
        param.InitValue(c.Text);
        EXPECT_EQ(param.IntValue(), c.Int) << c.Text;
        // Set again so that the float read starts from the same text, whatever the integer read
        // did.
        param.InitValue(c.Text);
        EXPECT_FLOAT_EQ(param.FloatValue(), c.Float) << c.Text;
        EXPECT_EQ(eng::Log::CapturedContains(eng::LogLevel::Warning, "NewUserAdsCount"), c.Warns) << c.Text;
    }
}

}  // namespace
