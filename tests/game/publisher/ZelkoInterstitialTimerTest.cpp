#include "game/publisher/ads/ZelkoInterstitialTimer.h"

#include <fstream>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "PublisherTest.h"

namespace {

using game::StaticOnlineParams;
using game::ZelkoInterstitialTimer;
using IVType = game::ZelkoSDKManager::IVType;

class ZelkoInterstitialTimerTest : public pubtest::PublisherTest {
protected:
    ZelkoInterstitialTimer& Timer() { return *ZelkoInterstitialTimer::Instance(); }
};

TEST_F(ZelkoInterstitialTimerTest, FirstRequestRefusedThenTheIntervalDecidesWithDefaults) {
    RunSeconds(20.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));  // N = 1: the first reach never shows
    EXPECT_TRUE(eng::Log::CapturedContains("[ZelkoInterstitialTimer]插屏，iv1, 触达次数不够。当前已触达插屏点次数：0"));
    EXPECT_TRUE(Timer().CanShow(IVType::IV1));   // first pass skips every-M; 20 s > 15 s
    // Refused requests count as reaches too, so the two calls give 2.
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_IV1ReachTimes"), 2);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_HasFirstShowIV1"), 1);
    Timer().StartTimer();
    RunSeconds(5.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));  // 5 s since the close
}

TEST_F(ZelkoInterstitialTimerTest, NoAdDuringTheFirstLSecondsOfTheRun) {
    // N = 0 switches the first-N rule off, and a first request skips the every-M step, so only the
    // interval can refuse: 10 s since the start of the run is less than 15.
    StaticOnlineParams::IV1_PreTimesN_OnlineParam.InitValue("0");
    RunSeconds(10.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_HasFirstShowIV1"), 1);  // set even though the interval refused
}

TEST_F(ZelkoInterstitialTimerTest, IntervalComparisonIsStrict) {
    StaticOnlineParams::IV1_PreTimesN_OnlineParam.InitValue("0");
    StaticOnlineParams::IV1_MinTimeL_OnlineParam.InitValue("1");
    RunFrames(30, 1.0f / 60.0f);  // 0.5 s
    // With the start set one second before now, the elapsed time equals L and is refused; moving
    // it back by 0.01 makes 1.01 s, which passes. The value may go below zero, here to about -0.5.
    Timer().startedTime = static_cast<float>(eng::Time::GameTime()) - 1.0f;
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));  // exactly L
    Timer().startedTime -= 0.01f;
    EXPECT_TRUE(Timer().CanShow(IVType::IV1));
}

TEST_F(ZelkoInterstitialTimerTest, EveryMCounterResetsBeforeTheIntervalRule) {
    StaticOnlineParams::IV1_PreTimesN_OnlineParam.InitValue("0");
    StaticOnlineParams::IV1_PerM_OnlineParam.InitValue("2");
    // With the first show marked as done, the every-M step is not skipped, and that step is what
    // this test is about.
    eng::Preferences::SetInt("Zelko_HasFirstShowIV1", 1);
    RunSeconds(1.0);                               // interval not met yet
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));    // counter 1 < 2
    EXPECT_EQ(Timer().IV1Times, 1);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));    // counter reaches 2, reset, then the interval refuses
    EXPECT_EQ(Timer().IV1Times, 0);
    EXPECT_TRUE(eng::Log::CapturedContains("[ZelkoInterstitialTimer]达到间隔次数，可进行最小时间间隔检测。当前次数：2, 需要达到次数：2"));
    RunSeconds(20.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));    // needs two more reaches before the next try
    EXPECT_TRUE(Timer().CanShow(IVType::IV1));
}

TEST_F(ZelkoInterstitialTimerTest, MIsAtLeastOneAndNegativeLAlwaysPasses) {
    StaticOnlineParams::IV1_PreTimesN_OnlineParam.InitValue("0");
    // M = 0 is treated as 1, so each request reaches it at once. With L = -1 even an elapsed time
    // of 0 passes, as 0 > -1, although the timer has only just been started.
    StaticOnlineParams::IV1_PerM_OnlineParam.InitValue("0");
    StaticOnlineParams::IV1_MinTimeL_OnlineParam.InitValue("-1");
    eng::Preferences::SetInt("Zelko_HasFirstShowIV1", 1);
    Timer().StartTimer();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Timer().CanShow(IVType::IV1));
}

// A studio switches interstitials off with a huge live L; the size limit on live values leaves
// that meaning alone.
TEST_F(ZelkoInterstitialTimerTest, AHugeLiveLSwitchesInterstitialsOff) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/remote_config.json") << R"({"IV1_PreTimesN": "0", "IV1_MinTimeL": "1e30"})";
    eng::Device::SetDataDirectory(dir);
    RunSeconds(30.0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Timer().CanShow(IVType::IV1));
}

TEST_F(ZelkoInterstitialTimerTest, TypesKeepSeparateCountersButShareTheStartTime) {
    RunSeconds(20.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));
    EXPECT_FALSE(Timer().CanShow(IVType::IV2));  // its own first-N count
    EXPECT_TRUE(Timer().CanShow(IVType::IV1));
    EXPECT_TRUE(Timer().CanShow(IVType::IV2));   // its own first-show flag
    EXPECT_FALSE(Timer().CanShow(IVType::IV2));  // IV2's M = 2: counter 1
    // The requests allowed so far were each type's first show, which skips the every-M step, so
    // only the third IV2 request has been counted.
    EXPECT_EQ(Timer().IV1Times, 0);
    EXPECT_EQ(Timer().IV2Times, 1);
    Timer().StartTimer();                        // a close of either kind
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));
    EXPECT_FALSE(Timer().CanShow(IVType::IV2));  // counter 2 = M, then the shared interval refuses
}

TEST_F(ZelkoInterstitialTimerTest, MaxIsAlwaysRefusedAndTouchesNothing) {
    RunSeconds(20.0);
    // Three tries show that the refusal does not wear off after N reaches, as it does for IV1 and
    // IV2.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Timer().CanShow(IVType::MAX));
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_IV1ReachTimes"));
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_IV2ReachTimes"));
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_HasFirstShowIV1"));
    EXPECT_TRUE(eng::Log::CapturedContains("[ZelkoInterstitialTimer]Check 前N次不弹出插屏广告，是否到达N次了 ：False"));
}

TEST_F(ZelkoInterstitialTimerTest, NonNumericParameterFallsBackToItsDefaultWithAWarning) {
    // The unreadable text gives N = 1 again, so the first request is refused and the second
    // allowed, as with the defaults.
    StaticOnlineParams::IV1_PreTimesN_OnlineParam.InitValue("lots");
    RunSeconds(20.0);
    EXPECT_FALSE(Timer().CanShow(IVType::IV1));  // built-in N = 1
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "IV1_PreTimesN"));
    EXPECT_TRUE(Timer().CanShow(IVType::IV1));
}

// Counters saved at the top of the 32-bit range stay there (adding one would overflow).
TEST_F(ZelkoInterstitialTimerTest, ReachCountersAtTheirLimitStayThere) {
    constexpr int LAST = 2147483647;
    eng::Preferences::SetInt("Zelko_IV1ReachTimes", LAST);
    eng::Preferences::SetInt("Zelko_IV2ReachTimes", LAST);
    // Without this flag the request would count as a first show and leave the session counter
    // untouched.
    eng::Preferences::SetInt("Zelko_HasFirstShowIV1", 1);
    Timer().IV1Times = LAST;
    // The calls are made for their effect on the counters, so their answers are ignored. No time
    // has passed, and the interval rule may well refuse.
    Timer().CanShow(IVType::IV1);
    Timer().CanShow(IVType::IV2);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_IV1ReachTimes"), LAST);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_IV2ReachTimes"), LAST);
    EXPECT_EQ(Timer().IV1Times, 0) << "the session counter reached M and starts again";
}

}  // namespace
