/*
 * Reads the leaderboard identifier from the platform settings on each call.
 */
#include "game/publisher/util/StaticOtherConfig.h"

#include "platform/Settings.h"

namespace game {

const char* StaticOtherConfig::LeaderBoardId() { return platform::Settings::Get().LeaderBoardId.c_str(); }

}  // namespace game
