#pragma once
#include <string>

#include "platform/AnalyticsLog.h"

namespace platform {

// Stand-in for the event-analytics service: named events with optional string parameters.
class EventAnalyticsService {
public:
    static void Init(const std::string& pAppKey, const std::string& pChannel);
    static bool IsInitialized();
    static void SetLogEnabled(bool pEnabled);
    static void Event(const std::string& pName);
    static void Event(const std::string& pName, const EventParams& pParams);
    static void Reset();
};

}  // namespace platform
