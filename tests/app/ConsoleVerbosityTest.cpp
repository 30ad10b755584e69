#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class ConsoleVerbosityTest : public testsupport::EngineTest {};

struct VerbosityCase {
    const char* Flag;
    bool Infos;
    bool Warnings;
};

// A damaged preference store gives a warning at start and the run some info lines, so one level
// shows what each setting lets through to standard error; the game plays the same under all.
TEST_F(ConsoleVerbosityTest, VerboseAddsInfoLinesQuietKeepsOnlyErrors) {
    const VerbosityCase cases[] = {{"", false, true}, {"-v", true, true}, {"--quiet", false, false}};
    for (const VerbosityCase& c : cases) {
        SCOPED_TRACE(c.Flag);
        const std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/data");
        std::ofstream(dir + "/data/prefs.sqlite3") << "not a database";
        const RunResult r = RunGame(std::string(c.Flag) + " --seed 3 --bot greedy --levels 1", dir);
        ASSERT_EQ(r.Code, 0) << r.Errors;
        EXPECT_EQ(r.Lines.size(), 1u);
        EXPECT_EQ(r.Errors.find("\nI ") != std::string::npos || r.Errors.rfind("I ", 0) == 0, c.Infos) << r.Errors;
        EXPECT_EQ(r.Errors.find("W Preferences:") != std::string::npos, c.Warnings) << r.Errors;
    }
}

TEST_F(ConsoleVerbosityTest, VerboseAndQuietTogetherAreAUsageError) {
    const RunResult r = RunGame("-v -q --levels 1", TempDir());
    EXPECT_EQ(r.Code, 2);
    EXPECT_NE(r.Errors.find("excludes"), std::string::npos) << r.Errors;
}

}  // namespace
