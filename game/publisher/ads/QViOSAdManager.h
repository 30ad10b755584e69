/*
 * Declares a component with two faces: outbound ad calls for the game, and one inbound entry,
 * ReceiveNativeMessage, for the native layer. Inbound messages are matched by name to the QV...
 * receivers, whose names therefore work as a protocol as well as method names. Callers reach the
 * component through Instance(), which keeps it in a static reference.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/NativeMessageLayer.h"

namespace game {

// The iOS bridge object "AdObject": its receivers raise the QVUniversalFunc slots when the native
// layer delivers a message; its outbound calls have no effect here.
class QViOSAdManager : public eng::Component, public platform::NativeMessageReceiver {
public:
    // Instance() creates the holder object under this name, so changing it renames the object in
    // the running game.
    static constexpr const char* OBJECT_NAME = "AdObject";
    // Makes the persistent "AdObject" on first use.
    static QViOSAdManager* Instance();

    // Outbound calls. Those for a particular ad take its unit id, including the hide and remove
    // calls, which take none in QVAndroidAdManager apart from the different set of methods there.
    void SetLogEnable(bool enable);
    void InitSDK(const std::string& appID, const std::string& appKey);
    void LoadNativeBannerWithUnitId(const std::string& unitId);
    bool IsReadyNativeBannerWithUnitId(const std::string& unitId);
    void SetNativeBannerAlign(int align);
    void ShowNativeBannerWithUnitId(const std::string& unitId);
    void HideNativeBanner(const std::string& unitId);
    void RemoveNativeBanner(const std::string& unitId);
    void LoadBannerWithUnitId(const std::string& unitId);
    bool IsReadyBannerWithUnitId(const std::string& unitId);
    void SetBannerAlign(int align);
    void ShowBannerWithUnitId(const std::string& unitId);
    void HideBanner(const std::string& unitId);
    void RemoveBanner(const std::string& unitId);
    void Loadinterstitial(const std::string& unitId);
    bool IsReadyinterstitial(const std::string& unitId);
    void Showinterstitial(const std::string& unitId);
    void LoadNative(const std::string& unitId, float width, float height);
    bool IsReadNative(const std::string& unitId);
    void ShowNative(float x, float y, float width, float height, const std::string& unitId);
    void RemoveNative(const std::string& unitId);
    void LoadVideo(const std::string& unitId);
    bool IsReadyVideo(const std::string& unitId);
    void ShowVideo(const std::string& unitId);
    void UpdateConversionValue(const std::string& value);

    // Inbound receivers. They share one signature because the lookup table stores them as one type
    // of member pointer; a receiver with other parameters could not be entered. Renaming one here
    // leaves the message name in the table as it was, since that is a separate string.
    void QVInterstitialAdLoad(const std::string& msg);
    void QVInterstitialAdLoadFail(const std::string& msg);
    void QVInterstitialAdShow(const std::string& msg);
    void QVInterstitialAdsShowFail(const std::string& msg);
    void QVInterstitialAdClose(const std::string& msg);
    void QVInterstitialAdClick(const std::string& msg);
    void QVInterstitialAdsEndPlaying(const std::string& msg);
    void QVInterstitialAdFailedToPlay(const std::string& msg);
    void QVInterstitialAdsStartPlayVideo(const std::string& msg);
    void QVVideoAdLoaded(const std::string& msg);
    void QVVideoAdLoadFail(const std::string& msg);
    void QVVideoAdPlayStart(const std::string& msg);
    void QVVideoAdPlayEnd(const std::string& msg);
    void QVVideoAdPlayFail(const std::string& msg);
    // The one receiver whose argument matters: it is handed to the listeners as the reward result.
    void QVVideoAdPlayClosed(const std::string& isRewardStr);
    void QVVideoAdPlayClicked(const std::string& msg);
    void QVVideoAdDidRewardedSuccess(const std::string& msg);
    void QVBannerAdLoad(const std::string& msg);
    void QVBannerAdLoadFail(const std::string& msg);
    void QVBannerAdDidShow(const std::string& msg);
    void QVBannerAdDidClick(const std::string& msg);
    void QVBannerAdDidClickCloseButton(const std::string& msg);
    void QVNativeAdLoaded(const std::string& msg);
    void QVNativeAdLoadFail(const std::string& msg);
    void QVNativeAdDidShow(const std::string& msg);
    void QVNativeAdDidClick(const std::string& msg);
    void QVNativeBannerAdLoad(const std::string& msg);
    void QVNativeBannerAdLoadFail(const std::string& msg);

    // Returns false for a name that has no receiver, so the caller can tell an unknown message
    // from a delivered one.
    bool ReceiveNativeMessage(const std::string& pMethod, const std::string& pArgument) override;

private:
    // Being inline, the static is defined here and needs no definition in the .cpp. Instance()
    // reads it through Get() and replaces it when that gives null.
    static inline eng::Ref<QViOSAdManager> s_instance;
};

}  // namespace game
