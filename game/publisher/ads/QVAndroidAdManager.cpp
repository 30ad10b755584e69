/*
 * Connects the ad mediation SDK to the game's own listener messages. Calls go down to the SDK
 * singleton with an ad unit id, and results come back later as SDK events, which the handlers turn
 * into named messages through Raise. InitSDK has to run first, since it subscribes the handlers
 * and starts the SDK. Interstitial and rewarded ads make the full trip, while the banner and
 * native calls have empty bodies. The state carried between events is isReward, which holds a
 * rewarded ad's outcome until that ad closes.
 */
#include "game/publisher/ads/QVAndroidAdManager.h"

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "game/publisher/ads/QVUniversalFunc.h"
#include "game/publisher/ads/StaticStringsKey.h"

namespace game {

// Both arguments are ignored: the SDK key comes from StaticStringsKey, so passing other values
// changes nothing.
void QVAndroidAdManager::InitSDK(const std::string& /*appID*/, const std::string& /*appKey*/) {
    platform::AdNetwork& sdk = platform::AdNetwork::Get();
    // Subscribing comes before InitializeSdk so that no event raised during start-up is missed.
    // The flag guards against a repeated InitSDK, because += would add every handler again and
    // each SDK event would then raise its message twice.
    if (!m_sdkHandlersRegistered) RegisterSdkHandlers(sdk);
    sdk.SetSdkKey(StaticStringsKey::MediationSdkKey());
    sdk.InitializeSdk();
    eng::Log::Info("[QVAndroidAdManager] InitSDK done");
}

void QVAndroidAdManager::RegisterSdkHandlers(platform::AdNetwork& sdk) {
    m_sdkHandlersRegistered = true;
    // The SDK outlives scene objects: its handlers reach this component only while it lives.
    sdk.OnInterstitialLoadedEvent += eng::Bind(this, &QVAndroidAdManager::OnInterstitialLoadedEvent);
    sdk.OnInterstitialLoadFailedEvent += eng::Bind(this, &QVAndroidAdManager::OnInterstitialLoadFailEvent);
    sdk.OnInterstitialAdFailedToDisplayEvent += eng::Bind(this, &QVAndroidAdManager::InterstitialFailedToDisplayEvent);
    sdk.OnInterstitialHiddenEvent += eng::Bind(this, &QVAndroidAdManager::OnInterstitialDismissedEvent);
    sdk.OnInterstitialDisplayedEvent += eng::Bind(this, &QVAndroidAdManager::OnInterstitialDisplayedEvent);
    sdk.OnRewardedAdLoadedEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdLoadedEvent);
    sdk.OnRewardedAdLoadFailedEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdLoadFailEvent);
    sdk.OnRewardedAdFailedToDisplayEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdFailedToDisplayEvent);
    sdk.OnRewardedAdDisplayedEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdDisplayedEvent);
    sdk.OnRewardedAdClickedEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdClickedEvent);
    sdk.OnRewardedAdHiddenEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdDismissedEvent);
    // The reward and the closing of the ad are separate events; OnRewardedAdDismissedEvent joins
    // them into one message.
    sdk.OnRewardedAdReceivedRewardEvent += eng::Bind(this, &QVAndroidAdManager::OnRewardedAdReceivedRewardEvent);
    sdk.OnBannerAdLoadedEvent += eng::Bind(this, &QVAndroidAdManager::OnBannerLoadedEvent);
    sdk.OnBannerAdLoadFailedEvent += eng::Bind(this, &QVAndroidAdManager::OnBannerLoadFailEvent);
}

void QVAndroidAdManager::Loadinterstitial(const std::string& unitId) { platform::AdNetwork::Get().LoadInterstitial(unitId); }

bool QVAndroidAdManager::IsReadyinterstitial(const std::string& unitId) {
    return platform::AdNetwork::Get().IsInterstitialReady(unitId);
}

// Readiness is not checked here, so a caller asks IsReadyinterstitial first. The outcome arrives
// through the displayed, failed-to-display and hidden handlers.
void QVAndroidAdManager::Showinterstitial(const std::string& unitId) { platform::AdNetwork::Get().ShowInterstitial(unitId); }

// Returns without a result; success or failure arrives later as the rewarded loaded or load-failed
// event.
void QVAndroidAdManager::LoadVideo(const std::string& unitId) {
    eng::Log::Info("[QVAndroidAdManager] LoadVideo");
    platform::AdNetwork::Get().LoadRewardedAd(unitId);
}

bool QVAndroidAdManager::IsReadyVideo(const std::string& unitId) {
    eng::Log::Info("[QVAndroidAdManager] IsReadyVideo");
    return platform::AdNetwork::Get().IsRewardedAdReady(unitId);
}

void QVAndroidAdManager::ShowVideo(const std::string& unitId) {
    eng::Log::Info("[QVAndroidAdManager] ShowVideo");
    platform::AdNetwork::Get().ShowRewardedAd(unitId);
}

// The banner and native requests do nothing and raise no message, and both readiness queries
// answer false, so a caller that waits for readiness before showing never gets as far as the show
// call.
void QVAndroidAdManager::LoadBannerWithUnitId(const std::string& /*unitId*/) {}
void QVAndroidAdManager::ShowBannerWithUnitId(const std::string& /*unitId*/) {}
void QVAndroidAdManager::HideBanner() {}
void QVAndroidAdManager::RemoveBanner() {}
bool QVAndroidAdManager::IsReadyBannerWithUnitId(const std::string& /*unitId*/) { return false; }
void QVAndroidAdManager::LoadNative(const std::string& /*unitId*/, float /*width*/, float /*height*/) {}
void QVAndroidAdManager::ShowNative(float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                                    const std::string& /*unitId*/) {}
void QVAndroidAdManager::RemoveNative() {}
bool QVAndroidAdManager::IsReadNative(const std::string& /*unitId*/) { return false; }

// The unit id and ad info are dropped here, as in the other handlers, so a listener cannot tell
// from the message which ad unit it concerns.
void QVAndroidAdManager::OnInterstitialLoadedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetInterstitialListener_onAdLoaded);
}

// The error details are not passed on and no retry starts here; another attempt needs a new
// Loadinterstitial call.
void QVAndroidAdManager::OnInterstitialLoadFailEvent(const std::string&, const platform::AdErrorInfo&) {
    Raise(QVUniversalFunc::onSetInterstitialListener_onAdFailedToLoad);
}

void QVAndroidAdManager::InterstitialFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo&,
                                                          const platform::AdInfo&) {
    // One display failure raises two messages, in this order. A listener that acts on both has to
    // expect the pair for a single failed ad.
    Raise(QVUniversalFunc::onSetInterstitialListener_onShowFailed);
    Raise(QVUniversalFunc::onSetInterstitialListener_onFailedToPlay);
}

void QVAndroidAdManager::OnInterstitialDismissedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetInterstitialListener_onAdClosed);
}

void QVAndroidAdManager::OnInterstitialDisplayedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetInterstitialListener_onShowSuccess);
}

void QVAndroidAdManager::OnRewardedAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdLoaded);
}

void QVAndroidAdManager::OnRewardedAdLoadFailEvent(const std::string&, const platform::AdErrorInfo&) {
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdFailedToLoad);
}

void QVAndroidAdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo&,
                                                          const platform::AdInfo&) {
    // Unlike the interstitial case, a rewarded ad that fails to display raises a single message.
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdPlayFail);
}

void QVAndroidAdManager::OnRewardedAdDisplayedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoStarted);
}

void QVAndroidAdManager::OnRewardedAdClickedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoClickAd);
}

// Closing is the point where a listener learns whether the reward was earned. For example, an ad
// watched to its reward closes with "True"; if the next one is closed early, it reports "False".
void QVAndroidAdManager::OnRewardedAdDismissedEvent(const std::string&, const platform::AdInfo&) {
    // The local copy keeps the message's argument fixed even if isReward changes while Raise runs.
    const std::string earned = isReward;
    Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdClosed, earned);
    // Cleared after each close so that the next ad does not inherit this one's reward.
    isReward = "False";
}

void QVAndroidAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdReward&,
                                                         const platform::AdInfo&) {
    // Records the reward without raising a message, so nothing is granted while the ad is still
    // open. This relies on the SDK reporting the reward before it reports the ad hidden. The value
    // is text because it is sent as the closing message's string argument.
    isReward = "True";
}

void QVAndroidAdManager::OnBannerLoadedEvent(const std::string&, const platform::AdInfo&) {
    Raise(QVUniversalFunc::onSetBannerListener_onAdLoaded);
}

void QVAndroidAdManager::OnBannerLoadFailEvent(const std::string&, const platform::AdErrorInfo&) {
    Raise(QVUniversalFunc::onSetBannerListener_onAdFailedToLoad);
}

}  // namespace game
