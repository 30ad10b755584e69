/*
 * Tests the layer that turns raw SDK reports into status callbacks. QVUniversalFunc holds static
 * event slots; the adapter listens to them after Init, keeps the callback of the latest show
 * request of each kind, and translates a report into SHOW, CLOSE, SUCCESS, CANCEL or FAIL for it.
 * Some tests raise the slots by hand, others let the simulated network raise them as time passes,
 * and one delivers native messages by name.
 */
#include "game/publisher/ads/ZelkoSDKAdapter.h"

#include "game/publisher/ads/QVAndroidAdManager.h"
#include "game/publisher/ads/QViOSAdManager.h"
#include "game/publisher/ads/QVUniversalFunc.h"
#include "platform/NativeMessageLayer.h"
#include "PublisherTest.h"

namespace {

using game::QVUniversalFunc;
using game::ZelkoIntersitialStatus;
using game::ZelkoSDKAdapter;
using game::ZelkoVideoStatus;

class ZelkoSDKAdapterTest : public pubtest::PublisherTest {
protected:
    ZelkoSDKAdapter& Adapter() {
        ZelkoSDKAdapter& a = *ZelkoSDKAdapter::Instance();
        // Init connects the adapter to the slots, so it has to run before a report is raised.
        a.Init();
        return a;
    }
};

// A second request of a kind while the first still waits: the first is answered FAIL at once (or
// its caller would wait for ever), later reports reach the second, and nobody hears a second final
// answer.
TEST_F(ZelkoSDKAdapterTest, AReplacedRequestIsAnsweredFailAndOnlyTheLatestHearsLaterReports) {
    ZelkoSDKAdapter& a = Adapter();
    std::vector<std::string> heard;
    auto iv = [&heard](const char* pWho) {
        // The name is kept as a pointer to a string literal, which lives as long as the program,
        // so it is still valid when the callback runs later.
        return [&heard, pWho](ZelkoIntersitialStatus s) { heard.push_back(std::string(pWho) + ":" + game::ToString(s)); };
    };
    auto rv = [&heard](const char* pWho) {
        return [&heard, pWho](ZelkoVideoStatus s) { heard.push_back(std::string(pWho) + ":" + game::ToString(s)); };
    };
    // The SDK's reports are raised by hand here: no frame runs, so the simulated network stays quiet.
    a.ShowIntersitial(iv("iv1"));
    a.ShowIntersitial(iv("iv2"));
    EXPECT_EQ(heard, std::vector<std::string>{"iv1:FAIL"});
    QVUniversalFunc::onSetInterstitialListener_onShowSuccess.Invoke();
    QVUniversalFunc::onSetInterstitialListener_onAdClosed.Invoke();
    QVUniversalFunc::onSetInterstitialListener_onAdClosed.Invoke();  // nobody waits any more
    a.ShowVideo(rv("rv1"));
    a.ShowVideo(rv("rv2"));
    QVUniversalFunc::onSetRewardListener_onRewardedVideoStarted.Invoke();
    // A rewarded close gives two reports, CLOSE and then the outcome. The outcome is the final
    // answer, so the play failure raised next must add nothing to the list.
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdClosed.Invoke("True");
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdPlayFail.Invoke();
    a.ShowVideo(rv("rv3"));  // the earlier requests all have their answer: nothing more for them
    EXPECT_EQ(heard, (std::vector<std::string>{"iv1:FAIL", "iv2:SHOW", "iv2:CLOSE", "rv1:FAIL", "rv2:SHOW",
                                               "rv2:CLOSE", "rv2:SUCCESS"}));
}

TEST_F(ZelkoSDKAdapterTest, RewardedCloseReportsCloseThenTheOutcome) {
    ZelkoSDKAdapter& a = Adapter();
    struct Case {
        const char* IsReward;
        ZelkoVideoStatus Outcome;
    };
    // Only the exact text "True" earns the reward. The comparison is case-sensitive, so "true"
    // counts as CANCEL just like "False".
    for (const Case& c : {Case{"True", ZelkoVideoStatus::SUCCESS}, Case{"true", ZelkoVideoStatus::CANCEL},
                          Case{"False", ZelkoVideoStatus::CANCEL}}) {
        std::vector<ZelkoVideoStatus> seen;
        // The callback is put straight into the field, so no show and no network are involved. It
        // is set on every pass because the outcome ends a request, and because seen is a new
        // vector each time.
        a.m_videoShowCallback = [&](ZelkoVideoStatus s) { seen.push_back(s); };
        a.onRewardedVideoAdPlayClosed(c.IsReward);
        EXPECT_EQ(seen, (std::vector<ZelkoVideoStatus>{ZelkoVideoStatus::CLOSE, c.Outcome})) << c.IsReward;
    }
    a.m_videoShowCallback = nullptr;
    a.onRewardedVideoAdPlayClosed("True");  // nobody listening: nothing happens
}

TEST_F(ZelkoSDKAdapterTest, BannerAndNativeAreInert) {
    ZelkoSDKAdapter& a = Adapter();
    bool answered = false;
    // The callback sets the flag whatever its argument, so the test proves that it is not called
    // at all, not merely that it is not called with true.
    a.LoadNative([&](bool) { answered = true; });
    RunSeconds(2.0);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(a.IsReadyNative());
    EXPECT_FALSE(a.IsReadyBanner());
}

// Init may run again (the ad manager re-applies its log switch through it); neither the slots nor
// the SDK's own event handlers may be registered twice, or every show is reported twice.
TEST_F(ZelkoSDKAdapterTest, InitRunningAgainStillReportsEachEventOnce) {
    Network().SetConfig({1.0, 0.1, 1.0, 0.0});
    ZelkoSDKAdapter& a = Adapter();
    a.Init();
    a.Init();
    // Init has now run three times. Every answer is counted, good or bad, so a handler registered
    // twice would give more than one.
    int loads = 0;
    a.LoadInterstitial([&](bool) { ++loads; });
    RunSeconds(0.3);
    EXPECT_EQ(loads, 1);
    std::vector<ZelkoIntersitialStatus> seen;
    a.ShowIntersitial([&](ZelkoIntersitialStatus s) { seen.push_back(s); });
    RunSeconds(1.5);
    EXPECT_EQ(seen, (std::vector<ZelkoIntersitialStatus>{ZelkoIntersitialStatus::SHOW, ZelkoIntersitialStatus::CLOSE}));
}

TEST_F(ZelkoSDKAdapterTest, SimulatedNetworkDrivesTheRewardedSequence) {
    Network().SetConfig({1.0, 0.1, 1.0, 0.0});
    ZelkoSDKAdapter& a = Adapter();
    bool loaded = false;
    a.LoadVideo([&](bool ok) { loaded = ok; });
    RunSeconds(0.3);
    // Without a loaded video the sequence below could not start, so the test stops here.
    ASSERT_TRUE(loaded);
    std::vector<ZelkoVideoStatus> seen;
    a.ShowVideo([&](ZelkoVideoStatus s) { seen.push_back(s); });
    RunSeconds(1.5);
    EXPECT_EQ(seen, (std::vector<ZelkoVideoStatus>{ZelkoVideoStatus::SHOW, ZelkoVideoStatus::CLOSE,
                                                   ZelkoVideoStatus::SUCCESS}));
    // The reward flag is "False" again after a rewarded video, so the reward cannot carry over to
    // the next one.
    EXPECT_EQ(game::QVAndroidAdManager::Instance()->isReward, "False");
}

TEST_F(ZelkoSDKAdapterTest, DisplayFailureAlsoRaisesTheUnheardFailedToPlaySlot) {
    // The last value is 1.0 here and 0.0 in the other tests; it makes the display of a loaded ad
    // fail.
    Network().SetConfig({1.0, 0.1, 1.0, 1.0});
    ZelkoSDKAdapter& a = Adapter();
    a.LoadInterstitial(nullptr);
    RunSeconds(0.3);
    int failedToPlay = 0;
    QVUniversalFunc::onSetInterstitialListener_onFailedToPlay += [&] { ++failedToPlay; };
    std::vector<ZelkoIntersitialStatus> seen;
    a.ShowIntersitial([&](ZelkoIntersitialStatus s) { seen.push_back(s); });
    RunFrames(2);
    // The failure raises more than one slot, yet the caller hears a single FAIL.
    EXPECT_EQ(seen, std::vector<ZelkoIntersitialStatus>{ZelkoIntersitialStatus::FAIL});
    EXPECT_EQ(failedToPlay, 1);
}

TEST_F(ZelkoSDKAdapterTest, IosMessagesByNameReachTheSlots) {
    // The first use of the instance comes before any Deliver, since the receiving object must
    // exist before it can be found by name.
    game::QViOSAdManager::Instance()->UpdateConversionValue("000011");
    std::string closed;
    int loaded = 0;
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdClosed += [&](const std::string& s) { closed = s; };
    QVUniversalFunc::onSetInterstitialListener_onAdLoaded += [&] { ++loaded; };
    EXPECT_TRUE(platform::NativeMessageLayer::Deliver("AdObject", "QVVideoAdPlayClosed", "True"));
    EXPECT_TRUE(platform::NativeMessageLayer::Deliver("AdObject", "QVInterstitialAdLoad", ""));
    // An unknown receiver name is reported by the return value and reaches no slot.
    EXPECT_FALSE(platform::NativeMessageLayer::Deliver("AdObject", "NoSuchReceiver", ""));
    EXPECT_EQ(closed, "True");
    EXPECT_EQ(loaded, 1);
    // The persistent scene outlasts scene changes, so native messages still find the object after
    // one.
    EXPECT_EQ(game::QViOSAdManager::Instance()->GetGameObject().GetScene(), eng::GameObject::PERSISTENT_SCENE);
}

}  // namespace
