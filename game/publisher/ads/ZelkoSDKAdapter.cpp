/*
 * Connects ad requests to the Android bridge and carries the bridge's events back to the callers.
 * A request stores its callback before it calls the bridge, so an event raised during that call
 * already finds it. Load callbacks stay stored after a result and can report again, while show
 * callbacks are taken out with the final status. Init has to run before results are expected,
 * because it subscribes the handlers that feed both kinds.
 */
#include "game/publisher/ads/ZelkoSDKAdapter.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/publisher/ads/QVAndroidAdManager.h"
#include "game/publisher/ads/QVUniversalFunc.h"
#include "game/publisher/ads/StaticStringsKey.h"
#include "game/publisher/util/ZelkoText.h"

namespace game {

std::unique_ptr<ZelkoSDKAdapter> ZelkoSDKAdapter::s_instance;

// Builds the adapter on first use. The static pointer keeps ownership; callers borrow the result,
// which is valid until ResetInstance.
ZelkoSDKAdapter* ZelkoSDKAdapter::Instance() {
    if (!s_instance) s_instance = std::make_unique<ZelkoSDKAdapter>();
    return s_instance.get();
}

void ZelkoSDKAdapter::ResetInstance() {
    // The events are cleared before the adapter is destroyed: the subscribed handlers capture a
    // bare this, so one that fired afterwards would use a dead object.
    QVUniversalFunc::ClearAll();
    s_instance.reset();
}

void ZelkoSDKAdapter::Init() {
    eng::Log::Info("[ZelkoSDKAdapter] init android");
    // Subscribing comes before the SDK start, so that an event raised while it starts is not
    // missed. A second Init skips the subscription but calls InitSDK again.
    ZelkoCallbackInit();
    QVAndroidAdManager::Instance()->InitSDK("", "");
}

void ZelkoSDKAdapter::ZelkoCallbackInit() {
    // Once per adapter: a second subscription would report every event twice.
    if (mSubscribed) return;
    mSubscribed = true;
    QVUniversalFunc::onSetInterstitialListener_onAdLoaded += [this] { onInterstitialAdLoad(); };
    QVUniversalFunc::onSetInterstitialListener_onAdFailedToLoad += [this] { onInterstitialAdLoadFail(); };
    QVUniversalFunc::onSetInterstitialListener_onShowSuccess += [this] { onInterstitialAdShow(); };
    QVUniversalFunc::onSetInterstitialListener_onShowFailed += [this] { onInterstitialAdFailedToShow(); };
    QVUniversalFunc::onSetInterstitialListener_onAdClosed += [this] { onInterstitialAdClose(); };
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdLoaded += [this] { onRewardedVideoAdLoaded(); };
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdFailedToLoad += [this] { onRewardedVideoAdLoadFail(); };
    QVUniversalFunc::onSetRewardListener_onRewardedVideoStarted += [this] { onRewardedVideoAdPlayStart(); };
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdPlayFail += [this] { onRewardedVideoAdPlayFail(); };
    // The only subscribed event that carries a value; the handler decides the reward from this
    // text.
    QVUniversalFunc::onSetRewardListener_onRewardedVideoAdClosed +=
        [this](const std::string& pIsReward) { onRewardedVideoAdPlayClosed(pIsReward); };
    QVUniversalFunc::onSetBannerListener_onAdLoaded += [this] { onBannerAdLoad(); };
    QVUniversalFunc::onSetBannerListener_onAdFailedToLoad += [this] { onBannerAdLoadFail(); };
    QVUniversalFunc::onSetNativeBannerListener_onAdLoaded += [this] { onNativeBannerAdLoaded(); };
    QVUniversalFunc::onSetNativeBannerListener_onAdLoadFail += [this] { onNativeBannerAdLoadFail(); };
    QVUniversalFunc::onSetNativeListener_onAdLoaded += [this] { onNativeAdLoaded(); };
    QVUniversalFunc::onSetNativeListener_onAdFailedToLoad += [this] { onNativeAdLoadFail(); };
}

// Replaces the stored load callback without answering the older one, unlike the show requests.
// From then on, a banner result goes to the newest caller, even if an earlier load produced it.
void ZelkoSDKAdapter::LoadBanner(ZelkoLoadCallback _callback) {
    m_bannerLoadCallback = std::move(_callback);
    QVAndroidAdManager::Instance()->LoadBannerWithUnitId("");
}

void ZelkoSDKAdapter::LoadInterstitial(ZelkoLoadCallback _callback) {
    m_intersitialLoadCallback = std::move(_callback);
    // Loading, showing and the readiness check read the same configured unit id. They have to stay
    // in step, or the check would ask about a different ad from the one loaded here.
    QVAndroidAdManager::Instance()->Loadinterstitial(StaticStringsKey::IntersUnitId());
}

void ZelkoSDKAdapter::LoadVideo(ZelkoLoadCallback _callback) {
    m_videoLoadCallback = std::move(_callback);
    QVAndroidAdManager::Instance()->LoadVideo(StaticStringsKey::RewardVideoUnitId());
}

void ZelkoSDKAdapter::LoadNative(ZelkoLoadCallback _callback) {
    eng::Log::Info("[ZelkoSDKAdapter]  LoadNative -------");
    m_nativeLoadCallback = std::move(_callback);
}

// One status callback of each kind is kept. A request that is still waiting for its outcome when
// a newer one arrives is answered FAIL first, so that no caller waits for ever; the loop covers an
// answer that itself makes a request.
void ZelkoSDKAdapter::ShowVideo(ZelkoVideoStatusCallback _callback) {
    while (auto older = std::exchange(m_videoShowCallback, nullptr)) older(ZelkoVideoStatus::FAIL);
    // The slot is empty by now. Suppose A is waiting when B arrives: A gets FAIL, and if A's
    // handler requests C, C is stored, the loop runs again and answers C with FAIL, and only then
    // is B stored. The newest outer request wins.
    m_videoShowCallback = std::move(_callback);
    QVAndroidAdManager::Instance()->ShowVideo(StaticStringsKey::RewardVideoUnitId());
}

void ZelkoSDKAdapter::ShowIntersitial(ZelkoIntersitialStatusCallback _callback) {
    while (auto older = std::exchange(m_intersitialShowCallback, nullptr)) older(ZelkoIntersitialStatus::FAIL);
    // Stored only once the loop has emptied the slot, and before the bridge call, so that an
    // immediate failure reaches this caller.
    m_intersitialShowCallback = std::move(_callback);
    QVAndroidAdManager::Instance()->Showinterstitial(StaticStringsKey::IntersUnitId());
}

void ZelkoSDKAdapter::ShowBanner() {
    if (!m_bannerHasShowed) QVAndroidAdManager::Instance()->ShowBannerWithUnitId("");
}

void ZelkoSDKAdapter::ShowNative(float x, float y, float width, float height) {
    QVAndroidAdManager::Instance()->ShowNative(x, y, width, height, "");
}

void ZelkoSDKAdapter::RemoveBanner(bool _clean) {
    // The value of _clean is only logged; the banner is hidden for either value.
    eng::Log::Info("in ZelkoSDKAdapter, RemoveBanner , _clean : " + ZelkoText::Bool(_clean));
    QVAndroidAdManager::Instance()->HideBanner();
}

void ZelkoSDKAdapter::RemoveNative(bool /*_isClean*/) {}

bool ZelkoSDKAdapter::IsReadyIntersitial() {
    return QVAndroidAdManager::Instance()->IsReadyinterstitial(StaticStringsKey::IntersUnitId());
}

bool ZelkoSDKAdapter::IsReadyVideo() {
    return QVAndroidAdManager::Instance()->IsReadyVideo(StaticStringsKey::RewardVideoUnitId());
}

// Answers from a flag kept in this class, whereas the other readiness checks ask the bridge each
// time.
bool ZelkoSDKAdapter::IsReadyBanner() { return m_bannerLoaded; }

bool ZelkoSDKAdapter::IsReadyNative() { return QVAndroidAdManager::Instance()->IsReadNative(""); }

void ZelkoSDKAdapter::initSuccess() { eng::Log::Info("[ZelkoSDKAdapter]: sdk init succ"); }

void ZelkoSDKAdapter::initFail() { eng::Log::Info("[ZelkoSDKAdapter]: sdk init Fail."); }

// The callbacks are copied before the call: a callback may make a new request, which replaces it.
// A final status (FAIL, CLOSE, or a rewarded outcome) also ends the request: the callback is taken
// out, so a later request does not answer it a second time.
void ZelkoSDKAdapter::onInterstitialAdLoad() {
    // The callback is left in its slot, so if the bridge loads again without a new request, the
    // same caller is told again.
    if (auto cb = m_intersitialLoadCallback) cb(true);
}

void ZelkoSDKAdapter::onInterstitialAdLoadFail() {
    if (auto cb = m_intersitialLoadCallback) cb(false);
}

void ZelkoSDKAdapter::onInterstitialAdShow() {
    eng::Log::Info("[ZelkoSDKAdapter]: Interstitial ad show.");
    // SHOW is not a final status, so the callback stays stored for the FAIL or CLOSE that follows.
    if (auto cb = m_intersitialShowCallback) cb(ZelkoIntersitialStatus::SHOW);
}

void ZelkoSDKAdapter::onInterstitialAdFailedToShow() {
    if (auto cb = std::exchange(m_intersitialShowCallback, nullptr)) cb(ZelkoIntersitialStatus::FAIL);
}

void ZelkoSDKAdapter::onInterstitialAdClose() {
    eng::Log::Info("[ZelkoSDKAdapter]: Interstitial ad close.");
    if (auto cb = std::exchange(m_intersitialShowCallback, nullptr)) cb(ZelkoIntersitialStatus::CLOSE);
}

void ZelkoSDKAdapter::onRewardedVideoAdLoaded() {
    if (auto cb = m_videoLoadCallback) cb(true);
}

void ZelkoSDKAdapter::onRewardedVideoAdLoadFail() {
    if (auto cb = m_videoLoadCallback) cb(false);
}

void ZelkoSDKAdapter::onRewardedVideoAdPlayStart() {
    // Copied and left in place, because the closing event still needs the callback to deliver
    // CLOSE and the reward outcome.
    if (auto cb = m_videoShowCallback) cb(ZelkoVideoStatus::SHOW);
}

void ZelkoSDKAdapter::onRewardedVideoAdPlayFail() {
    // A playback failure reports FAIL alone, with no CLOSE before it, so work tied to CLOSE does
    // not run for it.
    if (auto cb = std::exchange(m_videoShowCallback, nullptr)) cb(ZelkoVideoStatus::FAIL);
}

void ZelkoSDKAdapter::onRewardedVideoAdPlayClosed(const std::string& _isReward) {
    eng::Log::Info("[ZelkoSDKAdapter]: reward ad close, isReward : " + _isReward);
    // The match is exact and case-sensitive: "True" earns the reward, while "true", "1" or an
    // empty text counts as cancelled.
    const bool earned = _isReward == "True";
    // Both reports belong to the request that showed this video, even if its CLOSE handler asks for
    // the next one.
    if (auto cb = std::exchange(m_videoShowCallback, nullptr)) {
        // A closed video reports twice, CLOSE first and the outcome second: "True" gives CLOSE
        // then SUCCESS, other text gives CLOSE then CANCEL. A handler must not take CLOSE for the
        // result.
        cb(ZelkoVideoStatus::CLOSE);
        cb(earned ? ZelkoVideoStatus::SUCCESS : ZelkoVideoStatus::CANCEL);
    }
}

void ZelkoSDKAdapter::onBannerAdLoad() {
    if (auto cb = m_bannerLoadCallback) cb(true);
    // Set after the callback has run, so IsReadyBanner still answers false inside the callback of
    // the first successful load.
    m_bannerLoaded = true;
}

void ZelkoSDKAdapter::onBannerAdLoadFail() {
    if (auto cb = m_bannerLoadCallback) cb(false);
}

// Native banners share the callback and the ready flag of ordinary banners, so a success of either
// kind makes IsReadyBanner true.
void ZelkoSDKAdapter::onNativeBannerAdLoaded() { onBannerAdLoad(); }

void ZelkoSDKAdapter::onNativeBannerAdLoadFail() {
    eng::Log::Info("[ZelkoSDKAdapter] onNativeBannerAdLoadFail.");
    if (auto cb = m_bannerLoadCallback) cb(false);
}

void ZelkoSDKAdapter::onNativeAdLoaded() {
    eng::Log::Info("[ZelkoSDKAdapter] onNativeAdLoaded ----");
    if (auto cb = m_nativeLoadCallback) cb(true);
}

void ZelkoSDKAdapter::onNativeAdLoadFail() {
    eng::Log::Info("[ZelkoSDKAdapter] onNativeAdLoadFail ----");
    if (auto cb = m_nativeLoadCallback) cb(false);
}

void ZelkoSDKAdapter::onInterstitialAdClick() {}
void ZelkoSDKAdapter::onInterstitialAdEndPlayingVideo() {}
void ZelkoSDKAdapter::onInterstitialAdFailedToPlayVideo() {}
void ZelkoSDKAdapter::onInterstitialAdStartPlayingVideo() {}
void ZelkoSDKAdapter::onRewardedVideoAdPlayEnd() {}
void ZelkoSDKAdapter::onRewardedVideoAdPlayClicked() {}
void ZelkoSDKAdapter::onAdAutoRefresh() {}
void ZelkoSDKAdapter::onAdAutoRefreshFail() {}
void ZelkoSDKAdapter::onAdClick() {}
void ZelkoSDKAdapter::onAdClose() {}
void ZelkoSDKAdapter::onAdImpress() {}
void ZelkoSDKAdapter::onNativeBannerAdImpressed() {}
void ZelkoSDKAdapter::onNativeBannerAdClicked() {}
void ZelkoSDKAdapter::onNativeBannerAdAutoRefresh() {}
void ZelkoSDKAdapter::onNativeBannerAdAutoRefreshFailure() {}
void ZelkoSDKAdapter::onNativeBannerAdCloseButtonClicked() {}

}  // namespace game
