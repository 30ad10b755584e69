#pragma once
#include <cstdint>
#include <string>

#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// The leaderboard service; there is none on this platform.
class LeaderBoards : public ZelkoSingletonComponent<LeaderBoards> {
public:
    bool isAuthenticatedToGameCenter = false;

    void init() {}
    void AuthenticateToGameCenter() {}
    void ReportScore(std::int64_t /*score*/, const std::string& /*leaderboardID*/) {}
    void ShowLeaderboard() {}
};

}  // namespace game
