/*
 * Empties the static listener lists that the ad bridges raise their events through. The slots
 * belong to the class and not to an instance, so listeners stay registered until they are cleared,
 * whatever happens to the objects that added them.
 */
#include "game/publisher/ads/QVUniversalFunc.h"

namespace game {

// The slots are named by hand, so a slot added to the header needs its line here too, or its
// listeners survive the clearing. Clearing from inside a listener does not cut short the event
// being raised, because Invoke walks a copy of the list.
void QVUniversalFunc::ClearAll() {
    onSetInterstitialListener_onAdLoaded.Clear();
    onSetInterstitialListener_onAdFailedToLoad.Clear();
    onSetInterstitialListener_onShowSuccess.Clear();
    onSetInterstitialListener_onShowFailed.Clear();
    onSetInterstitialListener_onAdClosed.Clear();
    onSetInterstitialListener_onClick.Clear();
    onSetInterstitialListener_onEndPlaying.Clear();
    onSetInterstitialListener_onFailedToPlay.Clear();
    onSetInterstitialListener_onStartPlayVideo.Clear();
    onSetIntersititalAdsEndPlaying.Clear();
    onSetRewardListener_onRewardedVideoAdLoaded.Clear();
    onSetRewardListener_onRewardedVideoAdFailedToLoad.Clear();
    onSetRewardListener_onRewardedVideoStarted.Clear();
    onSetRewardListener_onRewardedVideoAdEnd.Clear();
    onSetRewardListener_onRewardedVideoAdPlayFail.Clear();
    onSetRewardListener_onRewardedVideoClickAd.Clear();
    onSetRewardListener_onRewarded.Clear();
    onSetBannerListener_onAdLoaded.Clear();
    onSetBannerListener_onAdFailedToLoad.Clear();
    onSetBannerListener_onShowSuccess.Clear();
    onSetBannerListener_onClick.Clear();
    onSetBannerListener_onAdClosed.Clear();
    onSetNativeListener_onAdLoaded.Clear();
    onSetNativeListener_onAdFailedToLoad.Clear();
    onSetNativeListener_onShowSuccess.Clear();
    onSetNativeListener_onClick.Clear();
    onSetNativeBannerListener_onAdLoaded.Clear();
    onSetNativeBannerListener_onAdLoadFail.Clear();
    onSetSplashListener_onAdLoaded.Clear();
    onSetSplashListener_onAdLoadFail.Clear();
    onSetSplashListener_onAdDidShow.Clear();
    onSetSplashListener_onAdDidClick.Clear();
    onSetSplashListener_onAdDidClose.Clear();
    onSetRewardListener_onRewardedVideoAdClosed.Clear();
}

}  // namespace game
