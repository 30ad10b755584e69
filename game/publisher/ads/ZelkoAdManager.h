#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "game/publisher/ads/IZelkoAdInterface.h"
#include "game/publisher/ads/ZelkoSingletonComponent.h"
#include "game/publisher/ads/ZelkoVideoPlace.h"

namespace game {

// Owns the life of the ads: starts the SDK, loads and retries, refuses to load without network,
// shows interstitials and rewarded videos, pauses game audio around them, reports every step and
// counts a new user's ads for a one-time milestone.
class ZelkoAdManager : public ZelkoSingletonComponent<ZelkoAdManager> {
public:
    static inline bool isCurrCanShowBanner = true;
    static constexpr std::int32_t RETRY_TIMES_COUNT = 3;

    std::int32_t m_bannerRetryTimes = RETRY_TIMES_COUNT;
    std::int32_t m_intersRetryTimes = RETRY_TIMES_COUNT;
    std::int32_t m_videoRetryTimes = RETRY_TIMES_COUNT;
    std::int32_t m_nativeRetryTimes = RETRY_TIMES_COUNT;
    bool m_initialized = false;
    float NativeWidth = 0.0f;
    float NativeHeight = 0.0f;
    // The adapter; set by Init.
    IZelkoAdInterface* zelkoAds = nullptr;

    void Init();

    void ShowInterstitial(ZelkoIntersitialStatusCallback callback, const std::string& _extraParam);
    bool IsReadyIntersitial();
    // True when a video was ready and requested.
    bool ShowVideo(ZelkoVideoStatusCallback _callback, const ZelkoVideoPlace& _videoPlace);
    // When none is ready, also starts a load.
    bool IsReadyVideo();
    bool IsReadyBanner();
    bool IsReadyNative();

    bool ShowNative(float x, float y, float width, float height);
    void SetNativeBoundsFist(float width, float height);
    void HideNative(bool _clean);
    void ShowBanner();
    void LoadNative();
    void ReLoadBanner();
    void LoadBanner();
    void ForceReloadBanner();
    void HideBanner(bool _clean);

    void LoadInterstitial();
    void LoadVideo();
    void ReloadVideo();
    void ReloadInterstitial();
    void ReloadNative();

    bool IncreateVideoAndIntersitialShowCount(bool _video);
    void CheckIn24UploadToConversionValue();

private:
    eng::Routine LoadAds();
    void OnVideoLoaded(bool _success);
    void OnInterstitialLoaded(bool _success);
    // A shown interstitial or video counts towards the day's conversion value.
    void OnAdShown(bool _video);
};

}  // namespace game
