#include "game/publisher/ads/ZelkoSDKManager.h"

#include "engine/core/Log.h"

namespace game {

void ZelkoSDKManager::initAnalytics() {}

void ZelkoSDKManager::initAdsSDK() {}

void ZelkoSDKManager::PlayInterstitialAd(const std::string& /*adPos*/, std::function<void()> callback,
                                         IVType /*_ivType*/) {
    eng::Log::Info("time too short, can't show iv");
    if (callback) callback();
}

void ZelkoSDKManager::PlayRewardAd(const std::string& adsKey, std::function<void()> /*rewardSuccCallback*/,
                                   std::function<void()> rewardFailedCallback) {
    eng::Log::Info("PlayRewardAd -----  adsKey:" + adsKey);
    if (rewardFailedCallback) rewardFailedCallback();
}

void ZelkoSDKManager::ShowOrHideBanner(bool /*_canShowBanner*/) {}

void ZelkoSDKManager::LogEventByUmeng(const std::string& /*_eventSort*/) {}

void ZelkoSDKManager::LogEventByUmeng(const std::string& /*_eventSort*/, const std::string& /*_key*/,
                                      const std::string& /*_value*/) {}

void ZelkoSDKManager::LogEventByUmeng(const std::string& /*_eventSort*/, const std::string& /*_key01*/,
                                      const std::string& /*_value01*/, const std::string& /*_key02*/,
                                      const std::string& /*_value02*/) {}

void ZelkoSDKManager::LogEventByUmeng(const std::string& /*_eventSort*/, const ZelkoEventParams& /*_eventDic*/) {}

void ZelkoSDKManager::LogEventByUmengAdShow(const std::string& /*_adShow*/) {}

void ZelkoSDKManager::LogEventByTenjin(const std::string& /*_eventName*/) {}

}  // namespace game
