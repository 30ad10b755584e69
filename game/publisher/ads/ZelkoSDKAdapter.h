#pragma once
#include <memory>
#include <string>

#include "game/publisher/ads/IZelkoAdInterface.h"

namespace game {

// The ad SDK behind IZelkoAdInterface: keeps one callback of each kind (a new request replaces the
// last, which is answered FAIL if it was still waiting), forwards to the Android bridge with the configured ad unit ids, and turns the bridge's
// slot notifications into load results and statuses.
class ZelkoSDKAdapter : public IZelkoAdInterface {
public:
    enum class ZelkoBannerAlign : std::int32_t {
        BannerCenterBottomAlign = 34,
        BannerCenterTopAlign = 10,
    };

    bool m_bannerHasShowed = false;
    bool m_bannerLoaded = false;
    ZelkoLoadCallback m_bannerLoadCallback;
    ZelkoLoadCallback m_intersitialLoadCallback;
    ZelkoLoadCallback m_videoLoadCallback;
    ZelkoLoadCallback m_nativeLoadCallback;
    ZelkoVideoStatusCallback m_videoShowCallback;
    ZelkoIntersitialStatusCallback m_intersitialShowCallback;

    static ZelkoSDKAdapter* Instance();
    // Drops the adapter (tests); the next Instance() makes a fresh one.
    static void ResetInstance();

    void Init() override;
    void LoadBanner(ZelkoLoadCallback _callback) override;
    void LoadInterstitial(ZelkoLoadCallback _callback) override;
    void LoadVideo(ZelkoLoadCallback _callback) override;
    void LoadNative(ZelkoLoadCallback _callback) override;
    void ShowVideo(ZelkoVideoStatusCallback _callback) override;
    void ShowIntersitial(ZelkoIntersitialStatusCallback _callback) override;
    void ShowBanner() override;
    void ShowNative(float x, float y, float width, float height) override;
    void RemoveBanner(bool _clean) override;
    void RemoveNative(bool _isClean) override;
    bool IsReadyVideo() override;
    bool IsReadyIntersitial() override;
    bool IsReadyBanner() override;
    bool IsReadyNative() override;

    void initSuccess();
    void initFail();

    void onInterstitialAdLoad();
    void onInterstitialAdLoadFail();
    void onInterstitialAdShow();
    void onInterstitialAdFailedToShow();
    void onInterstitialAdClose();
    void onInterstitialAdClick();
    void onInterstitialAdEndPlayingVideo();
    void onInterstitialAdFailedToPlayVideo();
    void onInterstitialAdStartPlayingVideo();
    void onRewardedVideoAdLoaded();
    void onRewardedVideoAdLoadFail();
    void onRewardedVideoAdPlayStart();
    void onRewardedVideoAdPlayFail();
    void onRewardedVideoAdPlayClosed(const std::string& _isReward);
    void onRewardedVideoAdPlayEnd();
    void onRewardedVideoAdPlayClicked();
    void onBannerAdLoad();
    void onBannerAdLoadFail();
    void onNativeBannerAdLoaded();
    void onNativeBannerAdLoadFail();
    void onNativeAdLoaded();
    void onNativeAdLoadFail();
    void onAdAutoRefresh();
    void onAdAutoRefreshFail();
    void onAdClick();
    void onAdClose();
    void onAdImpress();
    void onNativeBannerAdImpressed();
    void onNativeBannerAdClicked();
    void onNativeBannerAdAutoRefresh();
    void onNativeBannerAdAutoRefreshFailure();
    void onNativeBannerAdCloseButtonClicked();

private:
    void ZelkoCallbackInit();
    bool mSubscribed = false;
    static std::unique_ptr<ZelkoSDKAdapter> s_instance;
};

}  // namespace game
