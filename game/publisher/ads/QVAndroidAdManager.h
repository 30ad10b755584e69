/*
 * Gives the game one singleton for interstitial, rewarded video, banner and native ads, with the
 * ad chosen by its unit id. Requests go out through the load, ready and show methods, while the
 * SDK's answers come in through the event handlers, so a load or show hands no result back to its
 * caller. The reward state sits in isReward because earning the reward and closing the video are
 * reported as separate events.
 */
#pragma once
#include <string>

#include "game/publisher/ads/ZelkoSingletonComponent.h"
#include "platform/AdNetwork.h"

namespace game {

// The Android bridge: registers with the ad-mediation SDK's events, starts it, and turns its
// events into the QVUniversalFunc slots.
class QVAndroidAdManager : public ZelkoSingletonComponent<QVAndroidAdManager> {
public:
    // Whether the current rewarded video has earned its reward ("True"/"False").
    std::string isReward = "False";

    void InitSDK(const std::string& appID, const std::string& appKey);

    // Load and show return nothing. Success and failure come in at the handlers below, so a caller
    // that needs to know beforehand asks the ready method first.
    void Loadinterstitial(const std::string& unitId);
    bool IsReadyinterstitial(const std::string& unitId);
    void Showinterstitial(const std::string& unitId);
    void LoadVideo(const std::string& unitId);
    bool IsReadyVideo(const std::string& unitId);
    void ShowVideo(const std::string& unitId);

    // HideBanner and RemoveBanner take no unit id, while the methods of the same names in
    // QViOSAdManager do, so calls to the two bridges are not interchangeable.
    void LoadBannerWithUnitId(const std::string& unitId);
    void ShowBannerWithUnitId(const std::string& unitId);
    void HideBanner();
    void RemoveBanner();
    bool IsReadyBannerWithUnitId(const std::string& unitId);
    // The size is given at load and again at show. ShowNative takes four floats in a row, so
    // swapping position and size would still compile.
    void LoadNative(const std::string& unitId, float width, float height);
    void ShowNative(float x, float y, float width, float height, const std::string& unitId);
    void RemoveNative();
    bool IsReadNative(const std::string& unitId);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    // A load failure brings an error but no AdInfo; a failure to display brings both.
    void OnInterstitialLoadFailEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo,
                                          const platform::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdLoadFailEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo,
                                          const platform::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward,
                                         const platform::AdInfo& adInfo);
    void OnBannerLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnBannerLoadFailEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);

private:
    void RegisterSdkHandlers(platform::AdNetwork& sdk);
    // The SDK keeps its listeners for the process: a second set would report every event twice.
    bool m_sdkHandlersRegistered = false;
};

}  // namespace game
