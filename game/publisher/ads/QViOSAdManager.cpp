/*
 * Turns named text messages from the iOS side into events on the QVUniversalFunc board. A message
 * enters at ReceiveNativeMessage, which looks the name up in a table and calls the matching
 * receiver; the receiver raises one slot, and the slot calls its listeners. Instance() makes the
 * object that carries the component when there is none and remembers it in s_instance. The
 * receivers keep no state, so events reach listeners in the order the messages come in.
 */
#include "game/publisher/ads/QViOSAdManager.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/publisher/ads/QVUniversalFunc.h"

namespace game {

// Get-or-create: the stored reference is tried first, and a null from it leads to a new holder, so
// the singleton comes back if the earlier one is gone.
QViOSAdManager* QViOSAdManager::Instance() {
    if (QViOSAdManager* alive = s_instance.Get()) return alive;
    eng::Ref<eng::GameObject> holder = eng::GameObject::Create(OBJECT_NAME);
    // This is what makes the holder persistent, and it is done before the component is added and
    // published in s_instance.
    eng::Runtime::DontDestroyOnLoad(*holder);
    s_instance = holder->AddComponent<QViOSAdManager>();
    return s_instance.Get();
}

// Example: "QVInterstitialAdLoad" with argument "x" finds its receiver, raises
// onSetInterstitialListener_onAdLoaded, drops the "x" and returns true. An unlisted name raises
// nothing and returns false.
bool QViOSAdManager::ReceiveNativeMessage(const std::string& pMethod, const std::string& pArgument) {
    using Receiver = void (QViOSAdManager::*)(const std::string&);
    // Built once, on the first message, and shared by later calls. The keys must match the sent
    // names to the letter: "QVInterstitialAdShow" has no "s" after "Ad", while
    // "QVInterstitialAdsShowFail" has one. A new receiver must be entered here as well as
    // declared, or its message is refused as unknown.
    static const std::unordered_map<std::string, Receiver> receivers = {
        {"QVInterstitialAdLoad", &QViOSAdManager::QVInterstitialAdLoad},
        {"QVInterstitialAdLoadFail", &QViOSAdManager::QVInterstitialAdLoadFail},
        {"QVInterstitialAdShow", &QViOSAdManager::QVInterstitialAdShow},
        {"QVInterstitialAdsShowFail", &QViOSAdManager::QVInterstitialAdsShowFail},
        {"QVInterstitialAdClose", &QViOSAdManager::QVInterstitialAdClose},
        {"QVInterstitialAdClick", &QViOSAdManager::QVInterstitialAdClick},
        {"QVInterstitialAdsEndPlaying", &QViOSAdManager::QVInterstitialAdsEndPlaying},
        {"QVInterstitialAdFailedToPlay", &QViOSAdManager::QVInterstitialAdFailedToPlay},
        {"QVInterstitialAdsStartPlayVideo", &QViOSAdManager::QVInterstitialAdsStartPlayVideo},
        {"QVVideoAdLoaded", &QViOSAdManager::QVVideoAdLoaded},
        {"QVVideoAdLoadFail", &QViOSAdManager::QVVideoAdLoadFail},
        {"QVVideoAdPlayStart", &QViOSAdManager::QVVideoAdPlayStart},
        {"QVVideoAdPlayEnd", &QViOSAdManager::QVVideoAdPlayEnd},
        {"QVVideoAdPlayFail", &QViOSAdManager::QVVideoAdPlayFail},
        {"QVVideoAdPlayClosed", &QViOSAdManager::QVVideoAdPlayClosed},
        {"QVVideoAdPlayClicked", &QViOSAdManager::QVVideoAdPlayClicked},
        {"QVVideoAdDidRewardedSuccess", &QViOSAdManager::QVVideoAdDidRewardedSuccess},
        {"QVBannerAdLoad", &QViOSAdManager::QVBannerAdLoad},
        {"QVBannerAdLoadFail", &QViOSAdManager::QVBannerAdLoadFail},
        {"QVBannerAdDidShow", &QViOSAdManager::QVBannerAdDidShow},
        {"QVBannerAdDidClick", &QViOSAdManager::QVBannerAdDidClick},
        {"QVBannerAdDidClickCloseButton", &QViOSAdManager::QVBannerAdDidClickCloseButton},
        {"QVNativeAdLoaded", &QViOSAdManager::QVNativeAdLoaded},
        {"QVNativeAdLoadFail", &QViOSAdManager::QVNativeAdLoadFail},
        {"QVNativeAdDidShow", &QViOSAdManager::QVNativeAdDidShow},
        {"QVNativeAdDidClick", &QViOSAdManager::QVNativeAdDidClick},
        {"QVNativeBannerAdLoad", &QViOSAdManager::QVNativeBannerAdLoad},
        {"QVNativeBannerAdLoadFail", &QViOSAdManager::QVNativeBannerAdLoadFail},
    };
    // find() leaves the table as it is for an unknown name; operator[] would not even compile on
    // this const map.
    auto it = receivers.find(pMethod);
    if (it == receivers.end()) return false;
    (this->*(it->second))(pArgument);
    // True means a receiver was found and run, not that anybody listened: Raise does nothing on a
    // slot without listeners.
    return true;
}

void QViOSAdManager::SetLogEnable(bool /*enable*/) {}
void QViOSAdManager::InitSDK(const std::string& /*appID*/, const std::string& /*appKey*/) {}
void QViOSAdManager::LoadNativeBannerWithUnitId(const std::string& /*unitId*/) {}
// The ready queries answer false, so a caller that asks before showing does not go on to show.
bool QViOSAdManager::IsReadyNativeBannerWithUnitId(const std::string& /*unitId*/) { return false; }
void QViOSAdManager::SetNativeBannerAlign(int /*align*/) {}
void QViOSAdManager::ShowNativeBannerWithUnitId(const std::string& /*unitId*/) {}
void QViOSAdManager::HideNativeBanner(const std::string& /*unitId*/) {}
void QViOSAdManager::RemoveNativeBanner(const std::string& /*unitId*/) {}
void QViOSAdManager::LoadBannerWithUnitId(const std::string& /*unitId*/) {}
bool QViOSAdManager::IsReadyBannerWithUnitId(const std::string& /*unitId*/) { return false; }
void QViOSAdManager::SetBannerAlign(int /*align*/) {}
void QViOSAdManager::ShowBannerWithUnitId(const std::string& /*unitId*/) {}
void QViOSAdManager::HideBanner(const std::string& /*unitId*/) {}
void QViOSAdManager::RemoveBanner(const std::string& /*unitId*/) {}
void QViOSAdManager::Loadinterstitial(const std::string& /*unitId*/) {}
bool QViOSAdManager::IsReadyinterstitial(const std::string& /*unitId*/) { return false; }
void QViOSAdManager::Showinterstitial(const std::string& /*unitId*/) {}
void QViOSAdManager::LoadNative(const std::string& /*unitId*/, float /*width*/, float /*height*/) {}
bool QViOSAdManager::IsReadNative(const std::string& /*unitId*/) { return false; }
void QViOSAdManager::ShowNative(float /*x*/, float /*y*/, float /*width*/, float /*height*/, const std::string& /*unitId*/) {}
void QViOSAdManager::RemoveNative(const std::string& /*unitId*/) {}
void QViOSAdManager::LoadVideo(const std::string& /*unitId*/) {}
bool QViOSAdManager::IsReadyVideo(const std::string& /*unitId*/) { return false; }
void QViOSAdManager::ShowVideo(const std::string& /*unitId*/) {}
void QViOSAdManager::UpdateConversionValue(const std::string& /*value*/) {}

// The receivers from here on drop the message text, because their slots take no arguments;
// QVVideoAdPlayClosed is the exception.
void QViOSAdManager::QVInterstitialAdLoad(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onAdLoaded); }
void QViOSAdManager::QVInterstitialAdLoadFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onAdFailedToLoad); }
void QViOSAdManager::QVInterstitialAdShow(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onShowSuccess); }
void QViOSAdManager::QVInterstitialAdsShowFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onShowFailed); }
void QViOSAdManager::QVInterstitialAdClose(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onAdClosed); }
void QViOSAdManager::QVInterstitialAdClick(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onClick); }
// Raises onSetInterstitialListener_onEndPlaying. The similarly named slot
// onSetIntersititalAdsEndPlaying is a different list, and its listeners hear nothing from this
// receiver.
void QViOSAdManager::QVInterstitialAdsEndPlaying(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onEndPlaying); }
// Failing to play and failing to show are separate slots, so a listener that wants both must add
// itself to both.
void QViOSAdManager::QVInterstitialAdFailedToPlay(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onFailedToPlay); }
void QViOSAdManager::QVInterstitialAdsStartPlayVideo(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetInterstitialListener_onStartPlayVideo); }
void QViOSAdManager::QVVideoAdLoaded(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdLoaded); }
void QViOSAdManager::QVVideoAdLoadFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdFailedToLoad); }
void QViOSAdManager::QVVideoAdPlayStart(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoStarted); }
void QViOSAdManager::QVVideoAdPlayEnd(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdEnd); }
void QViOSAdManager::QVVideoAdPlayFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdPlayFail); }
// The argument goes on unchanged and unchecked. Listeners expect exactly "True" or "False", so the
// sender must use that spelling: a "true" would arrive as "true" and fail a comparison with
// "True".
void QViOSAdManager::QVVideoAdPlayClosed(const std::string& isRewardStr) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoAdClosed, isRewardStr); }
void QViOSAdManager::QVVideoAdPlayClicked(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewardedVideoClickAd); }
// Announces the reward by itself. Nothing is remembered for the closing message, which brings its
// own reward text, so a listener that pays out on both would pay twice.
void QViOSAdManager::QVVideoAdDidRewardedSuccess(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetRewardListener_onRewarded); }
void QViOSAdManager::QVBannerAdLoad(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetBannerListener_onAdLoaded); }
void QViOSAdManager::QVBannerAdLoadFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetBannerListener_onAdFailedToLoad); }
void QViOSAdManager::QVBannerAdDidShow(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetBannerListener_onShowSuccess); }
void QViOSAdManager::QVBannerAdDidClick(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetBannerListener_onClick); }
// A tap on the close button is what counts as the banner being closed; the table has no other
// message for it.
void QViOSAdManager::QVBannerAdDidClickCloseButton(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetBannerListener_onAdClosed); }
// Native ads have slots for load, failure, show and click, but none for closing.
void QViOSAdManager::QVNativeAdLoaded(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeListener_onAdLoaded); }
void QViOSAdManager::QVNativeAdLoadFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeListener_onAdFailedToLoad); }
void QViOSAdManager::QVNativeAdDidShow(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeListener_onShowSuccess); }
void QViOSAdManager::QVNativeAdDidClick(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeListener_onClick); }
// Native banners have two slots of their own, so listeners on the plain banner or native slots are
// not told about them. No receiver in this class raises the splash slots.
void QViOSAdManager::QVNativeBannerAdLoad(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeBannerListener_onAdLoaded); }
void QViOSAdManager::QVNativeBannerAdLoadFail(const std::string& /*msg*/) { Raise(QVUniversalFunc::onSetNativeBannerListener_onAdLoadFail); }

}  // namespace game
