/*
 * Drives the ad manager against a simulated ad network: start-up loads, retries, shows of both ad
 * kinds, and the counters and preferences kept beside them. Most tests go through Started, which
 * fixes the network's fill rate, calls Init and lets simulated time pass, then compare call
 * counts, captured log lines and recorded analytics events. Time is stepped with RunSeconds and
 * RunFrames, so an expectation placed between two steps pins what has happened by that moment.
 */
#include "game/publisher/ads/ZelkoAdManager.h"

#include <algorithm>

#include "engine/core/Preferences.h"
#include "game/publisher/ads/StaticStringsKey.h"
#include "game/publisher/analytics/ZelkoUtilsInner.h"
#include "PublisherTest.h"

namespace {

using game::ZelkoAdManager;
using game::ZelkoIntersitialStatus;
using game::ZelkoVideoStatus;

class ZelkoAdManagerTest : public pubtest::PublisherTest {
protected:
    // Starts the manager on a network with this fill rate and lets the start-up loads answer.
    ZelkoAdManager& Started(double pFill, double pSeconds = 5.0) {
        // The fill rate has to be set before Init, because Init makes the first video load call at
        // once.
        Network().SetConfig({pFill, 0.1, 1.0, 0.0});
        ZelkoAdManager::Instance()->Init();
        RunSeconds(pSeconds);
        return *ZelkoAdManager::Instance();
    }
};

TEST_F(ZelkoAdManagerTest, StartUpLoadsAVideoAtOnceAndAnInterstitialTwoSecondsLater) {
    Network().SetConfig({1.0, 0.1, 1.0, 0.0});
    ZelkoAdManager::Instance()->Init();
    const size_t before = IndexOfLine("[ZelkoAdManager] before loadads.");
    const size_t routine = IndexOfLine("[ZelkoAdManager] IEnumerator LoadAds.");
    // A line that was not logged gives the largest size_t. EXPECT_LT fails by itself if the first
    // line is missing, but would pass if the second were, hence this assert.
    ASSERT_NE(routine, static_cast<size_t>(-1));
    EXPECT_LT(before, routine);
    EXPECT_EQ(Network().LoadCalls(), 1);
    // 1.9 s is just short of the two-second delay and 1.9 + 0.2 = 2.1 s is just past it, so the
    // interstitial call is pinned between the two.
    RunSeconds(1.9);
    EXPECT_EQ(Network().LoadCalls(), 1);
    RunSeconds(0.2);
    EXPECT_EQ(Network().LoadCalls(), 2);
    RunSeconds(0.5);
    EXPECT_TRUE(Network().IsRewardedAdReady(game::StaticStringsKey::RewardVideoUnitId()));
    EXPECT_TRUE(ZelkoAdManager::Instance()->IsReadyIntersitial());
}

TEST_F(ZelkoAdManagerTest, FailedLoadsRetryThreeTimesThenTheCounterIsRestored) {
    // With a fill rate of 0 every load fails, and the five seconds are enough for both kinds to
    // use up their retries. Each failure logs the retries left: 3, 2 and 1 are each followed by
    // another load, 0 ends the series.
    ZelkoAdManager& m = Started(0.0);
    EXPECT_EQ(LinesStartingWith("Zelko: ReLoadVideo, times : "),
              (std::vector<std::string>{"Zelko: ReLoadVideo, times : 3", "Zelko: ReLoadVideo, times : 2",
                                        "Zelko: ReLoadVideo, times : 1", "Zelko: ReLoadVideo, times : 0"}));
    EXPECT_EQ(LinesStartingWith("Zelko: ReLoadInterstitial, times:"),
              (std::vector<std::string>{"Zelko: ReLoadInterstitial, times:3", "Zelko: ReLoadInterstitial, times:2",
                                        "Zelko: ReLoadInterstitial, times:1", "Zelko: ReLoadInterstitial, times:0"}));
    EXPECT_EQ(Network().LoadCalls(), 8);  // one load and three retries of each kind
    // Back at 3, so the next load has its full set of retries again.
    EXPECT_EQ(m.m_videoRetryTimes, 3);
    EXPECT_EQ(m.m_intersRetryTimes, 3);
}

TEST_F(ZelkoAdManagerTest, OfflineStartUpMakesNoLoadCall) {
    eng::Device::SetOffline(true);
    // A fill rate of 1 rules out the network as the cause: if nothing loads, it is the offline
    // check that stopped it.
    Started(1.0);
    EXPECT_TRUE(eng::Log::CapturedContains("Zelko: Don't load video for NetworkReachability.NotReachable"));
    EXPECT_TRUE(eng::Log::CapturedContains("Zelko: Don't load interstitial for NetworkReachability.NotReachable"));
    EXPECT_EQ(Network().LoadCalls(), 0);
}

TEST_F(ZelkoAdManagerTest, NothingReadyReportsFailInsideTheCallThenLoads) {
    ZelkoAdManager& m = Started(0.0);
    // The failed start-up loads are already in this number, so the test compares against it and
    // not against zero.
    const int loads = Network().LoadCalls();
    std::vector<ZelkoIntersitialStatus> seen;
    bool reportedBeforeEvent = false;
    m.ShowInterstitial(
        [&](ZelkoIntersitialStatus s) {
            // The event count is read inside the callback: 0 here and 1 after the call shows that
            // the caller gets FAIL before the event is recorded.
            seen.push_back(s);
            reportedBeforeEvent = CountEvent("isready_iv_failure") == 0;
        },
        "start_fight");
    EXPECT_EQ(seen, std::vector<ZelkoIntersitialStatus>{ZelkoIntersitialStatus::FAIL});
    EXPECT_TRUE(reportedBeforeEvent);
    EXPECT_EQ(CountEvent("isready_iv_failure"), 1);
    // No time has passed since the baseline was taken, so the extra call is the load started by
    // the refused show itself and not a timed retry.
    EXPECT_EQ(Network().LoadCalls(), loads + 1);

    std::vector<ZelkoVideoStatus> video;
    EXPECT_FALSE(m.ShowVideo([&](ZelkoVideoStatus s) { video.push_back(s); }, {"revive", "revive", "revive"}));
    EXPECT_EQ(video, std::vector<ZelkoVideoStatus>{ZelkoVideoStatus::FAIL});
    EXPECT_EQ(Events("event").back(), "isready_rv_failure");
}

TEST_F(ZelkoAdManagerTest, InterstitialShowStaysInsideAndAudioResumesBeforeTheCaller) {
    eng::Preferences::SetInt("ToggleSound", 1);
    ZelkoAdManager& m = Started(1.0);
    std::vector<ZelkoIntersitialStatus> seen;
    // Starts as true so that a callback that never runs cannot satisfy the check below.
    bool pausedAtClose = true;
    m.ShowInterstitial(
        [&](ZelkoIntersitialStatus s) {
            seen.push_back(s);
            pausedAtClose = eng::AudioSystem::IsPaused();
        },
        "start_fight");
    RunFrames(2);
    EXPECT_TRUE(eng::AudioSystem::IsPaused());  // displayed
    RunSeconds(1.5);
    // The adapter reports SHOW and then CLOSE, but the manager passes only CLOSE on to this
    // caller.
    EXPECT_EQ(seen, std::vector<ZelkoIntersitialStatus>{ZelkoIntersitialStatus::CLOSE});
    EXPECT_FALSE(pausedAtClose);
    const auto& records = platform::AnalyticsLog::Records();
    auto shown = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.Name == "iv_ad_show"; });
    ASSERT_NE(shown, records.end());
    EXPECT_EQ(shown->Params, (platform::EventParams{{"ad_position", "start_fight"}}));
    EXPECT_EQ(CountEvent("ivrv_ad_show"), 1);
}

// An empty placement is still a placement: every ad event keeps its "ad_position" parameter.
TEST_F(ZelkoAdManagerTest, AdEventsWithAnEmptyPlacementAreSentWithIt) {
    ZelkoAdManager& m = Started(1.0);
    m.ShowInterstitial(nullptr, "");
    RunSeconds(1.5);
    m.ShowVideo(nullptr, {"", "", ""});
    // The change comes after ShowVideo has taken the loaded video, so that one still plays. Only
    // the reload fails, which leaves nothing ready for the third show and produces
    // isready_rv_failure.
    Network().SetConfig({0.0, 0.1, 1.0, 0.0});  // the reload after this video fails
    RunSeconds(1.5);
    m.ShowVideo(nullptr, {"", "", ""});
    const platform::EventParams emptyPlace{{"ad_position", ""}};
    for (const char* name : {"iv_ad_show", "ad_button_click", "isready_rv_success", "rv_ad_show", "isready_rv_failure"}) {
        const auto& records = platform::AnalyticsLog::Records();
        // Finds the first record with the name, so for events sent by both video shows it is the
        // earlier one that is compared.
        auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.Name == name; });
        ASSERT_NE(it, records.end()) << name << " was dropped";
        EXPECT_EQ(it->Params, emptyPlace) << name;
    }
}

TEST_F(ZelkoAdManagerTest, NewUserMilestoneAtTheTenthAdOnly) {
    ZelkoAdManager& m = Started(1.0, 0.0);
    // Counting happens only on the first login day, so the flag must be set before the loop.
    game::ZelkoUtilsInner::Instance()->isFirstDayLogin = true;
    for (int ad = 1; ad <= 11; ++ad) {
        // Odd turns pass false and even turns pass true, so the tenth ad is reached at 5 + 5: the
        // milestone depends on the sum of the two stored counts, not on either alone. The result
        // stays true at the eleventh ad, but the event is not sent again.
        const bool reached = m.IncreateVideoAndIntersitialShowCount(ad % 2 == 0);
        EXPECT_EQ(reached, ad >= 10) << "ad " << ad;
        EXPECT_EQ(CountEvent("new_user_ads_count"), ad >= 10 ? 1 : 0) << "ad " << ad;
    }
    EXPECT_EQ(Events("attribution"), std::vector<std::string>{"new_user_ads_count"});
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_VideoShowCount") + eng::Preferences::GetInt("Zelko_IntersitialShowCount"), 11);
}

TEST_F(ZelkoAdManagerTest, NotOnTheFirstDayNothingIsCounted) {
    ZelkoAdManager& m = Started(1.0, 0.0);
    game::ZelkoUtilsInner::Instance()->isFirstDayLogin = false;
    EXPECT_FALSE(m.IncreateVideoAndIntersitialShowCount(true));
    // HasKey shows that nothing was written at all; a stored zero would fail here.
    EXPECT_FALSE(eng::Preferences::HasKey("Zelko_VideoShowCount"));
}

TEST_F(ZelkoAdManagerTest, ConversionValueOnceForANewUser) {
    ZelkoAdManager& m = Started(1.0, 0.0);
    m.CheckIn24UploadToConversionValue();
    // The first call stores the flag checked below, and the second must upload nothing.
    m.CheckIn24UploadToConversionValue();
    EXPECT_EQ(LinesStartingWith("UpdateConversionValue 000011").size(), 1u);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_Has24UploadToConversionValue"), 1);
}

TEST_F(ZelkoAdManagerTest, NativeBoundsKeepTheFirstValues) {
    ZelkoAdManager& m = Started(1.0, 0.0);
    m.SetNativeBoundsFist(300, 250);
    // The second size must change neither the stored strings nor the value held in the manager.
    m.SetNativeBoundsFist(320, 50);
    EXPECT_EQ(eng::Preferences::GetString("Zelko_NativeWidthSaved"), "300");
    EXPECT_EQ(eng::Preferences::GetString("Zelko_NativeHeightSaved"), "250");
    EXPECT_FLOAT_EQ(m.NativeWidth, 300.0f);
}

}  // namespace
