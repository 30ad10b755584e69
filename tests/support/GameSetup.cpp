/*
 * Points saved data at the test's folder, then loads the configuration and registers the game's
 * content.
 */
#include "support/GameSetup.h"

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "game/content/GameContent.h"
#include "game/foundation/GameConfig.h"

namespace testsupport {

void PrepareGame(const std::string& pDataDir) {
    eng::Device::SetDataDirectory(pDataDir);
    ASSERT_TRUE(game::GameConfig::Load()) << game::GameConfig::LoadError();
    // Registration outlives a single test, so later calls skip it.
    static bool registered = false;
    if (!registered) game::GameContent::RegisterAll();
    registered = true;
}

}  // namespace testsupport
