#pragma once
#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// The level events: start, time spent, failure and success, each with the level number.
class ZelkoStageCommonEvent : public ZelkoSingletonComponent<ZelkoStageCommonEvent> {
public:
    // Game clock at the last level start; 0 until the first one.
    float stageStartedTime = 0.0f;

    void StageStartEvent(int _levelId);
    void StageTimeEvent(int _levelId);
    void StageFailureEvent(int _levelId);
    void StageSuccessEvent(int _levelId);
    void SetBeginStageTime();
    // Whole seconds since the last level start, rounded up.
    int GetStageDeltaTime();
};

}  // namespace game
