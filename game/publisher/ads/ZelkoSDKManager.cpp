/*
 * Gives the game one entry point for ads, banners and analytics, and hands the work to the
 * singleton managers. An interstitial request must pass the pacing timer before it reaches the ad
 * manager; a rewarded video skips that check, yet closing either kind restarts the timer's clock.
 * Ad statuses are reduced to plain callbacks, so game code does not handle the status enums.
 */
#include "game/publisher/ads/ZelkoSDKManager.h"

#include "engine/core/Log.h"
#include "game/publisher/ads/ZelkoAdManager.h"
#include "game/publisher/ads/ZelkoInterstitialTimer.h"
#include "game/publisher/ads/ZelkoLogicManager.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"

namespace game {

void ZelkoSDKManager::initAnalytics() {
    // Called for its effect alone; the returned service is not used here.
    ZelkoLogicManager::Instance();
    ZelkoAnalyticsManager::Instance()->Init();
}

void ZelkoSDKManager::initAdsSDK() { ZelkoAdManager::Instance()->Init(); }

// The callback means "carry on", not "an ad was seen": it runs on a pacing refusal, on FAIL and on
// CLOSE, so that the game does not stay blocked. An empty callback is allowed.
void ZelkoSDKManager::PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType _ivType) {
    // Asking already counts as a reach and may use up the spacing count, so ask once per request.
    if (!ZelkoInterstitialTimer::Instance()->CanShow(_ivType)) {
        eng::Log::Info("time too short, can't show iv");
        // Runs before this method returns, so a caller must have its own state ready before it
        // asks for the ad.
        if (callback) callback();
        return;
    }
    eng::Log::Info("PlayInterstitialAd");
    ZelkoAdManager::Instance()->ShowInterstitial(
        [callback](ZelkoIntersitialStatus pStatus) {
            switch (pStatus) {
                case ZelkoIntersitialStatus::FAIL:
                    eng::Log::Info("iv show fail");
                    // The clock is left alone here: an ad that failed to show does not delay the
                    // next one.
                    if (callback) callback();
                    break;
                case ZelkoIntersitialStatus::CLOSE:
                    eng::Log::Info("close iv");
                    if (callback) callback();
                    // The wait is measured from the close, so time spent inside the ad does not
                    // count towards the next interval.
                    ZelkoInterstitialTimer::Instance()->StartTimer();
                    break;
                case ZelkoIntersitialStatus::SHOW:
                    break;
            }
        },
        adPos);
}

void ZelkoSDKManager::PlayRewardAd(const std::string& adsKey, std::function<void()> rewardSuccCallback,
                                   std::function<void()> rewardFailedCallback) {
    eng::Log::Info("PlayRewardAd -----  adsKey:" + adsKey);
    const ZelkoVideoPlace place(adsKey, adsKey, adsKey);
    ZelkoAdManager::Instance()->ShowVideo(
        [rewardSuccCallback, rewardFailedCallback](ZelkoVideoStatus pStatus) {
            eng::Log::Info(std::string("_status : ") + ToString(pStatus));
            switch (pStatus) {
                // The caller cannot tell a video that failed from one closed without a reward;
                // both run the failure callback.
                case ZelkoVideoStatus::FAIL:
                case ZelkoVideoStatus::CANCEL:
                    eng::Log::Info("RV not get reward");
                    if (rewardFailedCallback) rewardFailedCallback();
                    break;
                case ZelkoVideoStatus::SUCCESS:
                    eng::Log::Info("RV get reward");
                    if (rewardSuccCallback) rewardSuccCallback();
                    break;
                case ZelkoVideoStatus::CLOSE:
                    // Pushes the next interstitial back after a video, rewarded or not. No
                    // callback runs here, because the outcome arrives as a separate SUCCESS or
                    // CANCEL.
                    ZelkoInterstitialTimer::Instance()->StartTimer();
                    break;
                case ZelkoVideoStatus::SHOW:
                    break;
            }
        },
        place);
}

void ZelkoSDKManager::ShowOrHideBanner(bool _canShowBanner) {
    if (_canShowBanner) {
        eng::Log::Info("这个场景要显示banner");
        // The static flag is set before the manager is called, in both branches, so banner code
        // reached from that call already sees the new choice.
        ZelkoAdManager::isCurrCanShowBanner = true;
        ZelkoAdManager::Instance()->ForceReloadBanner();
    } else {
        eng::Log::Info("这个场景要隐藏banner");
        ZelkoAdManager::isCurrCanShowBanner = false;
        ZelkoAdManager::Instance()->HideBanner(true);
    }
}

void ZelkoSDKManager::LogEventByUmeng(const std::string& _eventSort) {
    ZelkoAnalyticsManager::Instance()->LogEventByUmeng(_eventSort);
}

void ZelkoSDKManager::LogEventByUmeng(const std::string& _eventSort, const std::string& _key, const std::string& _value) {
    ZelkoAnalyticsManager::Instance()->LogEventByUmeng(_eventSort, _key, _value);
}

void ZelkoSDKManager::LogEventByUmeng(const std::string& _eventSort, const std::string& _key01,
                                      const std::string& _value01, const std::string& _key02,
                                      const std::string& _value02) {
    ZelkoAnalyticsManager::Instance()->LogEventByUmeng(_eventSort, _key01, _value01, _key02, _value02);
}

void ZelkoSDKManager::LogEventByUmeng(const std::string& _eventSort, const ZelkoEventParams& _eventDic) {
    ZelkoAnalyticsManager::Instance()->LogEventByUmeng(_eventSort, _eventDic);
}

void ZelkoSDKManager::LogEventByUmengAdShow(const std::string& _adShow) {
    ZelkoAnalyticsManager::Instance()->LogEventByUmengAdShow(_adShow);
}

// Names its log type and goes through the general LogEvent, unlike the Umeng methods, which have
// calls of their own.
void ZelkoSDKManager::LogEventByTenjin(const std::string& _eventName) {
    ZelkoAnalyticsManager::Instance()->LogEvent(ZelkoLogType::Tenjin, _eventName);
}

}  // namespace game
