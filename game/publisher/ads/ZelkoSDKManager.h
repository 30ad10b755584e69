#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/publisher/ads/ZelkoSingletonComponent.h"
#include "game/publisher/analytics/ZelkoEventParams.h"

namespace game {

// The one entry point of the game into the publisher services: analytics and ads start-up, paced
// interstitials, rewarded videos and event forwarding.
class ZelkoSDKManager : public ZelkoSingletonComponent<ZelkoSDKManager> {
public:
    enum class IVType : std::int32_t {
        IV1 = 0,
        IV2 = 1,
        MAX = 2,
    };

    void initAnalytics();
    void initAdsSDK();

    // callback runs exactly once, when the game may go on (refused, failed or closed alike).
    void PlayInterstitialAd(const std::string& adPos, std::function<void()> callback, IVType _ivType);
    void PlayRewardAd(const std::string& adsKey, std::function<void()> rewardSuccCallback,
                      std::function<void()> rewardFailedCallback);
    void ShowOrHideBanner(bool _canShowBanner);

    void LogEventByUmeng(const std::string& _eventSort);
    void LogEventByUmeng(const std::string& _eventSort, const std::string& _key, const std::string& _value);
    void LogEventByUmeng(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                         const std::string& _key02, const std::string& _value02);
    void LogEventByUmeng(const std::string& _eventSort, const ZelkoEventParams& _eventDic);
    void LogEventByUmengAdShow(const std::string& _adShow);
    void LogEventByTenjin(const std::string& _eventName);
};

}  // namespace game
