/*
 * Sends the level events and measures how long a level took. StageStartEvent stores the game clock
 * in stageStartedTime and StageTimeEvent later subtracts it, so a start or SetBeginStageTime must
 * come first for the time to mean anything. Failure and success neither read nor reset the clock,
 * so they can come before or after the time event.
 */
#include "game/publisher/analytics/ZelkoStageCommonEvent.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/publisher/ads/ZelkoSDKManager.h"
#include "game/publisher/analytics/StaticStringsEvent.h"

namespace game {

void ZelkoStageCommonEvent::StageStartEvent(int _levelId) {
    stageStartedTime = static_cast<float>(eng::Time::GameTime());
    ZelkoSDKManager::Instance()->LogEventByUmeng(StaticStringsEvent::Event_Sort_stage_start,
                                                StaticStringsEvent::Event_Sort_stage_level,
                                                std::to_string(_levelId));
}

int ZelkoStageCommonEvent::GetStageDeltaTime() {
    eng::Log::Info("获取一关的时间间隔");
    const float delta = static_cast<float>(eng::Time::GameTime()) - stageStartedTime;
    // Rounds up, so a start at 10.0 read at 72.3 gives 63: a second that has begun counts as a
    // whole one.
    return static_cast<int>(std::ceil(delta));
}

void ZelkoStageCommonEvent::StageTimeEvent(int _levelId) {
    const int t = GetStageDeltaTime();
    ZelkoSDKManager::Instance()->LogEventByUmeng(StaticStringsEvent::Event_Sort_stage_time,
                                                StaticStringsEvent::Event_Sort_stage_level, std::to_string(_levelId),
                                                StaticStringsEvent::Event_Sort_time_long, std::to_string(t));
}

void ZelkoStageCommonEvent::StageFailureEvent(int _levelId) {
    ZelkoSDKManager::Instance()->LogEventByUmeng(StaticStringsEvent::Event_Sort_stage_failure,
                                                StaticStringsEvent::Event_Sort_stage_level,
                                                std::to_string(_levelId));
}

void ZelkoStageCommonEvent::StageSuccessEvent(int _levelId) {
    ZelkoSDKManager::Instance()->LogEventByUmeng(StaticStringsEvent::Event_Sort_stage_success,
                                                StaticStringsEvent::Event_Sort_stage_level,
                                                std::to_string(_levelId));
}

// Restarts the measurement without sending stage_start.
void ZelkoStageCommonEvent::SetBeginStageTime() { stageStartedTime = static_cast<float>(eng::Time::GameTime()); }

}  // namespace game
