/*
 * Keeps a single client for whatever key is asked for and passes its events to AnalyticsLog as
 * "attribution", connected or not.
 */
#include "platform/AttributionService.h"

#include "platform/AnalyticsLog.h"

namespace platform {

namespace {
AttributionService sClient;
}

AttributionService& AttributionService::GetInstance(const std::string& /*pKey*/) { return sClient; }

void AttributionService::Connect() { mConnected = true; }

void AttributionService::SendEvent(const std::string& pName) { AnalyticsLog::Append("attribution", pName); }

void AttributionService::Reset() { sClient.mConnected = false; }

}  // namespace platform
