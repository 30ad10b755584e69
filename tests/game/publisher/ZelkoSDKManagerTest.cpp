/*
 * Tests the calls that game code makes to play ads, on top of the ad manager and the interstitial
 * timer. An interstitial request is put to the timer first and goes on to the ad manager only if
 * allowed; whether it is refused, fails or closes, the caller's callback runs once. A closed ad of
 * either kind restarts the timer, while a failed one leaves startedTime alone.
 */
#include "game/publisher/ads/ZelkoSDKManager.h"

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/publisher/ads/ZelkoAdManager.h"
#include "game/publisher/ads/ZelkoInterstitialTimer.h"
#include "PublisherTest.h"

namespace {

using game::ZelkoInterstitialTimer;
using game::ZelkoSDKManager;
using IVType = ZelkoSDKManager::IVType;

class ZelkoSDKManagerTest : public pubtest::PublisherTest {
protected:
    ZelkoSDKManager& Sdk() { return *ZelkoSDKManager::Instance(); }
    void StartAds(double pFill) {
        Network().SetConfig({pFill, 0.1, 1.0, 0.0});
        Sdk().initAdsSDK();
        RunSeconds(20.0);  // loads answered, past the first interval
    }
};

TEST_F(ZelkoSDKManagerTest, RefusedRequestCallsBackAtOnce) {
    StartAds(1.0);
    int calls = 0;
    Sdk().PlayInterstitialAd("start_fight", [&] { ++calls; }, IVType::MAX);
    EXPECT_EQ(calls, 1);
    Sdk().PlayInterstitialAd("start_fight", [&] { ++calls; }, IVType::IV1);  // the first IV1 reach
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(LinesStartingWith("time too short, can't show iv").size(), 2u);
    // An ad was loaded, so the zero shows that the timer's refusal ended both requests before the
    // network was asked.
    EXPECT_EQ(Network().ShowCalls(), 0);
}

TEST_F(ZelkoSDKManagerTest, NullCallbackIsNeverCalledAndStillCounts) {
    StartAds(1.0);
    // Reaching the next line is part of the test, as calling the empty callback would fail here.
    // The request still raises the stored reach count from 0 to 1.
    Sdk().PlayInterstitialAd("start_fight", nullptr, IVType::IV1);
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_IV1ReachTimes"), 1);
}

TEST_F(ZelkoSDKManagerTest, NoInterstitialLoadedFailsAtOnceWithoutRestartingTheTimer) {
    StartAds(0.0);
    // One reach is already on record, so with the default N = 1 the next request passes the
    // first-N rule and can fail only for want of a loaded ad.
    eng::Preferences::SetInt("Zelko_IV1ReachTimes", 1);
    int calls = 0;
    Sdk().PlayInterstitialAd("start_fight", [&] { ++calls; }, IVType::IV1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(eng::Log::CapturedContains("iv show fail"));
    // Zero is the value from before any restart.
    EXPECT_EQ(ZelkoInterstitialTimer::Instance()->startedTime, 0.0f);
}

TEST_F(ZelkoSDKManagerTest, ShownInterstitialCallsBackOnceAfterItClosesAndRestartsTheTimer) {
    StartAds(1.0);
    eng::Preferences::SetInt("Zelko_IV1ReachTimes", 1);
    int calls = 0;
    Sdk().PlayInterstitialAd("start_fight", [&] { ++calls; }, IVType::IV1);
    EXPECT_TRUE(eng::Log::CapturedContains("PlayInterstitialAd"));
    // The ad is still up after 0.5 s and gone after 0.5 + 1.0 = 1.5 s, so the callback is tied to
    // the close and not to the display.
    RunSeconds(0.5);
    EXPECT_EQ(calls, 0);  // on screen
    RunSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(eng::Log::CapturedContains("close iv"));
    // The set-up alone took 20 s, so a restart at the close must store a later time.
    EXPECT_GT(ZelkoInterstitialTimer::Instance()->startedTime, 20.0f);
    // Leaves room for a late second callback to show itself.
    RunSeconds(5.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZelkoSDKManagerTest, RewardedVideoNotReadyFailsInsideTheCall) {
    StartAds(0.0);
    int ok = 0, failed = 0;
    Sdk().PlayRewardAd("revive", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(eng::Log::CapturedContains("PlayRewardAd -----  adsKey:revive"));
    EXPECT_EQ(ZelkoInterstitialTimer::Instance()->startedTime, 0.0f);
}

TEST_F(ZelkoSDKManagerTest, RewardedCloseRestartsTheTimerBeforeTheRewardCallback) {
    StartAds(1.0);
    // If the reward callback never ran, -1 would remain and fail the comparison below.
    float timerAtReward = -1.0f;
    Sdk().PlayRewardAd("revive", [&] { timerAtReward = ZelkoInterstitialTimer::Instance()->startedTime; }, nullptr);
    RunSeconds(2.0);
    EXPECT_GT(timerAtReward, 20.0f);
    const size_t restart = IndexOfLine("_status : CLOSE");
    const size_t reward = IndexOfLine("RV get reward");
    // A missing reward line would give the largest size_t and pass the order check, so it is ruled
    // out first.
    ASSERT_NE(reward, static_cast<size_t>(-1));
    EXPECT_LT(restart, reward);
}

TEST_F(ZelkoSDKManagerTest, RewardedClosedEarlyInTheWindowGivesNoReward) {
    // In this mode the ad stays up until the test closes it, which lets the close come before the
    // video has finished.
    Network().SetClosedByPlayer(true);
    StartAds(1.0);
    int ok = 0, failed = 0;
    Sdk().PlayRewardAd("revive", [&] { ++ok; }, [&] { ++failed; });
    RunSeconds(0.3);
    // No frame runs between this call and the checks, so the outcome has to arrive inside it.
    Network().CloseShowingAd();
    Network().SetClosedByPlayer(false);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(eng::Log::CapturedContains("RV not get reward"));
}

TEST_F(ZelkoSDKManagerTest, BannerSwitchSetsTheFlag) {
    Sdk().ShowOrHideBanner(false);
    EXPECT_FALSE(game::ZelkoAdManager::isCurrCanShowBanner);
    EXPECT_TRUE(eng::Log::CapturedContains("in ZelkoAdManager, HideBanner, _clean:True"));
    // Switching both ways makes the test independent of the flag's starting value.
    Sdk().ShowOrHideBanner(true);
    EXPECT_TRUE(game::ZelkoAdManager::isCurrCanShowBanner);
}

}  // namespace
