#pragma once
#include <string>

#include "engine/core/Component.h"

namespace platform {

// Stand-in for the game-analytics service: design events. Like the package it imitates it lives on
// a scene object with two components, this main one and GameAnalyticsSpecialEvents.
class GameAnalyticsService : public eng::Component {
public:
    static void Initialize();
    static void Initialize(const std::string& pGameKey, const std::string& pSecretKey);
    static bool IsInitialized();
    static void SetBuild(const std::string& pBuild);
    static const std::string& Build();
    static void NewDesignEvent(const std::string& pEventId);
    static void Reset();
};

// The service's companion component (session and error events of its own; none are simulated).
class GameAnalyticsSpecialEvents : public eng::Component {};

}  // namespace platform
