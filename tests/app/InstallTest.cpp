#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class InstallTest : public testsupport::EngineTest {};

// An installed tree is moved after installing and run from elsewhere: it must find its data next
// to itself, and with that data gone it must say so rather than read the source tree's copy.
TEST_F(InstallTest, AMovedInstallPlaysFromItsOwnDataAndNeverFromTheSourceTree) {
    const std::string dir = TempDir();
    const RunResult install =
        RunCommand(std::string(GL_CMAKE) + " --install " + GL_BUILD_DIR + " --prefix " + dir + "/first", dir);
    ASSERT_EQ(install.Code, 0) << install.Errors;
    fs::rename(dir + "/first", dir + "/moved");
    const std::string program = dir + "/moved/" + GL_INSTALL_BINDIR + "/gridlegion";
    const std::string play =
        "cd / && " + program + " --headless --seed 3 --bot greedy --levels 1 --data-dir " + dir + "/data";

    const RunResult played = RunCommand(play, dir);
    ASSERT_EQ(played.Code, 0) << played.Errors;
    ASSERT_EQ(played.Lines.size(), 1u) << played.Errors;
    EXPECT_NE(played.Lines[0].find("\"level\":1"), std::string::npos) << played.Lines[0];

    fs::remove_all(dir + "/moved/" + GL_INSTALL_DATADIR + "/assets");
    const RunResult missing = RunCommand(play, dir);
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Lines.empty());
    EXPECT_NE(missing.Errors.find("no data assets in " + dir + "/moved/"), std::string::npos) << missing.Errors;
}

}  // namespace
