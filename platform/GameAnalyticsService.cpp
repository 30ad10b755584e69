/*
 * Forwards design events to AnalyticsLog as "game", initialized or not, and holds a build text
 * that is not added to them.
 */
#include "platform/GameAnalyticsService.h"

#include "platform/AnalyticsLog.h"

namespace platform {

namespace {
bool sInitialized = false;
std::string sBuild;
}  // namespace

// Leaves IsInitialized as it was; only the overload with two keys sets the flag.
void GameAnalyticsService::Initialize() {}

void GameAnalyticsService::Initialize(const std::string& /*pGameKey*/, const std::string& /*pSecretKey*/) {
    sInitialized = true;
}

bool GameAnalyticsService::IsInitialized() { return sInitialized; }

void GameAnalyticsService::SetBuild(const std::string& pBuild) { sBuild = pBuild; }

const std::string& GameAnalyticsService::Build() { return sBuild; }

void GameAnalyticsService::NewDesignEvent(const std::string& pEventId) { AnalyticsLog::Append("game", pEventId); }

void GameAnalyticsService::Reset() {
    sInitialized = false;
    sBuild.clear();
}

}  // namespace platform
