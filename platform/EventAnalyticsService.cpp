/*
 * Forwards named events, with or without parameters, to AnalyticsLog as "event". Init only sets
 * the flag that IsInitialized reports; events are recorded whether or not it is set.
 */
#include "platform/EventAnalyticsService.h"

namespace platform {

namespace {
bool sInitialized = false;
}

void EventAnalyticsService::Init(const std::string& /*pAppKey*/, const std::string& /*pChannel*/) {
    sInitialized = true;
}

bool EventAnalyticsService::IsInitialized() { return sInitialized; }

void EventAnalyticsService::SetLogEnabled(bool /*pEnabled*/) {}

void EventAnalyticsService::Event(const std::string& pName) { AnalyticsLog::Append("event", pName); }

void EventAnalyticsService::Event(const std::string& pName, const EventParams& pParams) {
    AnalyticsLog::Append("event", pName, pParams);
}

void EventAnalyticsService::Reset() { sInitialized = false; }

}  // namespace platform
