#pragma once
#include <string>

#include "game/publisher/ads/ZelkoSingletonComponent.h"
#include "game/publisher/analytics/ZelkoEventParams.h"
#include "game/publisher/analytics/ZelkoLogType.h"

namespace game {

// Starts the three analytics services and routes every event to them.
class ZelkoAnalyticsManager : public ZelkoSingletonComponent<ZelkoAnalyticsManager> {
public:
    void Init();
    void InitUmeng();
    void InitGA();
    void InitTenjinInner();
    void InitTenjin();
    void GetRemoteConfigOnline();

    // To the game-analytics and/or attribution service; nothing for an empty name.
    void LogEvent(ZelkoLogType _logType, const std::string& _eventName, const std::string& _label = "");
    // To the event-analytics service.
    void LogEventByUmeng(const std::string& _eventSort);
    void LogEventByUmeng(const std::string& _eventSort, const ZelkoEventParams& _eventDic);
    void LogEventByUmeng(const std::string& _eventSort, const std::string& _key, const std::string& _value);
    void LogEventByUmeng(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                         const std::string& _key02, const std::string& _value02);
    void LogEventByUmengAdShow(const std::string& _adShow);
};

}  // namespace game
