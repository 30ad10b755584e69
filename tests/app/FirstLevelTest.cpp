#include <fstream>
#include <string>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class FirstLevelTest : public testsupport::EngineTest {};

// The first level teaches the merge: a player who presses fight on the board as it was laid out,
// before any swipe, loses it, whatever the seed.
TEST_F(FirstLevelTest, FightingAtOnceLosesOnEverySeed) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/rush.txt") << "tap\nwait 1\nfight\nuntil end 300\n";
    const std::string run = std::string(GL_APP_BINARY) + " --headless --assets " + GL_SOURCE_ASSETS +
                            " --data-dir " + dir + "/data-$s --seed $s --script " + dir + "/rush.txt";
    const RunResult r = RunCommand("for s in $(seq 1 100); do " + run + " || exit 1; done", dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 100u) << r.Errors;
    for (std::size_t i = 0; i < r.Lines.size(); ++i) {
        EXPECT_NE(r.Lines[i].find("\"level\":1,"), std::string::npos) << r.Lines[i];
        EXPECT_NE(r.Lines[i].find("\"result\":\"lose\""), std::string::npos) << "seed " << i + 1 << ": " << r.Lines[i];
        EXPECT_NE(r.Lines[i].find("\"swipes\":0,"), std::string::npos) << r.Lines[i];
    }
}

}  // namespace
