/*
 * Checks how analytics calls are routed and shaped on their way to the recorded services. Flags
 * choose between the game and attribution streams, the parameter forms refuse calls with an empty
 * part, and the stage events turn level progress into named records. Results are read from
 * AnalyticsLog::Records in sending order, from the per-stream lists that Events returns, and from
 * captured log lines. The Init tests fix the order of the start-up steps and check that the
 * game-analytics object is made once.
 */
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"

#include "game/publisher/analytics/ZelkoStageCommonEvent.h"
#include "platform/EventAnalyticsService.h"
#include "platform/GameAnalyticsService.h"
#include "PublisherTest.h"

namespace {

using game::ZelkoAnalyticsManager;
using game::ZelkoLogType;
using platform::AnalyticsLog;
using platform::EventParams;

class ZelkoAnalyticsManagerTest : public pubtest::PublisherTest {
protected:
    ZelkoAnalyticsManager& Analytics() { return *ZelkoAnalyticsManager::Instance(); }
};

TEST_F(ZelkoAnalyticsManagerTest, LogEventRoutesByFlags) {
    // Combined flags send one call to both streams, each with its own way of joining name and
    // label: the game stream gets x_y, the attribution stream xy.
    Analytics().LogEvent(ZelkoLogType::GA | ZelkoLogType::Tenjin, "x", "y");
    Analytics().LogEvent(ZelkoLogType::Tenjin, "next_day_login");
    // An empty name sends nothing, which is why the game list below holds a single entry.
    Analytics().LogEvent(ZelkoLogType::GA, "");
    EXPECT_EQ(Events("game"), std::vector<std::string>{"event:x_y"});
    EXPECT_EQ(Events("attribution"), (std::vector<std::string>{"xy", "next_day_login"}));
    EXPECT_TRUE(eng::Log::CapturedContains("[ZelkoAnalyticsManager] LogEvent, logType : GA, Tenjin , eventName x label:y"));
    EXPECT_TRUE(eng::Log::CapturedContains("Zelko LogEventWithLabel Tenjin: x label:y"));
}

TEST_F(ZelkoAnalyticsManagerTest, ParameterFormsDropEmptyPartsAndKeepOrder) {
    // Each of these four calls has one empty part: a value, the event name, the second key, the
    // placement. The whole call is dropped, not just the empty pair, so no record may appear.
    Analytics().LogEventByUmeng("stage_start", "stage_level", "");
    Analytics().LogEventByUmeng("", "stage_level", "1");
    Analytics().LogEventByUmeng("stage_time", "stage_level", "3", "", "4");
    Analytics().LogEventByUmengAdShow("");
    EXPECT_TRUE(AnalyticsLog::Records().empty());

    Analytics().LogEventByUmeng("stage_time", "stage_level", "3", "time_long", "4");
    Analytics().LogEventByUmengAdShow("shop");
    // An assert, because the lines below index into the records.
    ASSERT_EQ(AnalyticsLog::Records().size(), 2u);
    EXPECT_EQ(AnalyticsLog::Records()[0].Params, (EventParams{{"stage_level", "3"}, {"time_long", "4"}}));
    EXPECT_EQ(AnalyticsLog::Records()[1].Name, "ad_button_show");
    EXPECT_EQ(AnalyticsLog::Records()[1].Params, (EventParams{{"ad_position", "shop"}}));
    EXPECT_TRUE(eng::Log::CapturedContains(
        "UMENG LOG _eventSort : stage_time ->  (Key = stage_level, Value = 3 ) ,  (Key = time_long, Value = 4 ) , "));
}

TEST_F(ZelkoAnalyticsManagerTest, MapFormRefusesAnEmptyNameAndSendsAnEmptyMapBare) {
    Analytics().LogEventByUmeng("", game::ZelkoEventParams{{"k", "v"}});
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "UMENG Event Sort is Empty!"));
    // An empty map, unlike an empty name, is valid: the event goes out without parameters.
    Analytics().LogEventByUmeng("bare", game::ZelkoEventParams{});
    ASSERT_EQ(AnalyticsLog::Records().size(), 1u);
    EXPECT_TRUE(AnalyticsLog::Records()[0].Params.empty());
}

TEST_F(ZelkoAnalyticsManagerTest, LevelWonAfterTwelvePointTwoSeconds) {
    // The stage starts three seconds into the run, so a time measured from the start of the run
    // would show up as a wrong value.
    RunSeconds(3.0);
    game::ZelkoStageCommonEvent& stage = *game::ZelkoStageCommonEvent::Instance();
    stage.StageStartEvent(7);
    RunSeconds(12.2);
    stage.StageTimeEvent(7);
    stage.StageSuccessEvent(7);
    const auto& r = AnalyticsLog::Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Name, "stage_start");
    EXPECT_EQ(r[0].Params, (EventParams{{"stage_level", "7"}}));
    EXPECT_EQ(r[1].Name, "stage_time");
    // 12.2 s is reported as 13, the next whole second up. Counted from the start of the run it
    // would be 15.2 s, reported as 16.
    EXPECT_EQ(r[1].Params, (EventParams{{"stage_level", "7"}, {"time_long", "13"}}));
    EXPECT_EQ(r[2].Name, "stage_success");
    EXPECT_EQ(r[2].Params, (EventParams{{"stage_level", "7"}}));
    stage.StageFailureEvent(7);
    EXPECT_EQ(AnalyticsLog::Records().back().Name, "stage_failure");
}

TEST_F(ZelkoAnalyticsManagerTest, InitStartsServicesThenParametersThenLogin) {
    Analytics().Init();
    const size_t init = IndexOfLine("[ZelkoAnalyticsManager] Init");
    const size_t tenjin = IndexOfLine("[ZelkoAnalyticsManager] init tenjin inner");
    const size_t params = IndexOfLine("[StaticOnlineParams] 初始化Umeng在线参数，本地缓存值key ：NewUserPassXLevel , value : 15");
    // The number is the day of the year: 31 + 28 + 31 + 10 = 100 for 10 April in a common year.
    // The expectation therefore depends on the date the test clock shows.
    const size_t login = IndexOfLine("todayKey : 100");
    // Only the last index needs the assert: a missing earlier line gives the largest size_t and
    // fails its own comparison.
    ASSERT_NE(login, static_cast<size_t>(-1));
    EXPECT_LT(init, tenjin);
    EXPECT_LT(tenjin, params);
    EXPECT_LT(params, login);
    EXPECT_TRUE(platform::EventAnalyticsService::IsInitialized());
    EXPECT_TRUE(platform::GameAnalyticsService::IsInitialized());
    // The game-analytics object hangs under the manager and is made only once.
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<platform::GameAnalyticsService>().size(), 1u);
    // Init has already made the object, so this second call must find it and add none.
    Analytics().InitGA();
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<platform::GameAnalyticsService>().size(), 1u);
}

// The game-analytics service is told the application's version, which many builds share, not the
// identifier of this one build.
TEST_F(ZelkoAnalyticsManagerTest, GameAnalyticsCarriesTheApplicationVersion) {
    // The two values differ so that the check can tell which one was sent.
    eng::Device::SetBuildId("1.4.0+0123456789ab.dirty");
    eng::Device::SetAppVersion("1.4.0");
    Analytics().InitGA();
    EXPECT_EQ(platform::GameAnalyticsService::Build(), "1.4.0");
    EXPECT_TRUE(eng::Log::CapturedContains("[ZelkoAnalyticsManager] init GA, app version : 1.4.0"));
    // These settings are made through static calls and can outlast the test, so they are replaced
    // at the end. The checks above are EXPECTs, which do not leave the function, so a failure
    // there still gets here.
    eng::Device::SetBuildId("dev");
    eng::Device::SetAppVersion("0.0.0");
}

}  // namespace
