#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class FullDiskTest : public testsupport::EngineTest {};

int Count(const std::string& pText, const std::string& pNeedle) {
    int n = 0;
    for (size_t at = pText.find(pNeedle); at != std::string::npos; at = pText.find(pNeedle, at + 1)) ++n;
    return n;
}

std::string Read(const std::string& pPath) {
    std::ifstream in(pPath);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A disk that fills during a run, on a real filesystem: a 400 KB memory filesystem, mounted in a
// mount namespace of the test's own (it goes with the namespace), left with 40 KB. The run says
// once that progress is not being saved, plays on, and ends with status 1; a launch on the disk
// full to the last byte says that the disk is full; the next launch is where the last save left it. Mounting needs root: without it the test is skipped, and
// scripts/full-disk.sh runs the same by hand.
TEST_F(FullDiskTest, ARunOnAFullDiskSaysSoOnceAndEndsWithStatusOne) {
    if (geteuid() != 0 || RunCommand("unshare --mount --propagation private true", TempDir()).Code != 0)
        GTEST_SKIP() << "mounting a filesystem needs root";
    const std::string dir = TempDir();
    const std::string game = std::string(GL_APP_BINARY) + " --headless --assets " + GL_SOURCE_ASSETS +
                             " --data-dir " + dir + "/disk/data --seed 3 --bot greedy";
    const std::string script =
        "set -e; mkdir -p " + dir + "/disk; mount -t tmpfs -o size=400k tmpfs " + dir + "/disk; " + game +
        " --levels 1 >/dev/null; avail=$(df -k --output=avail " + dir + "/disk | tail -1); dd if=/dev/zero of=" +
        dir + "/disk/filler bs=1k count=$((avail - 40)) 2>/dev/null; set +e; " + game + " --levels 3 --log " + dir +
        "/full.log >" + dir + "/full.out 2>" + dir + "/full.err; echo $? >" + dir + "/full.rc; dd if=/dev/zero of=" +
        dir + "/disk/rest bs=1k 2>/dev/null; " + game + " --levels 1 2>" + dir + "/start.err; rm " + dir +
        "/disk/filler " + dir + "/disk/rest; " + game + " --levels 1 >" + dir + "/next.out";
    const RunResult run = RunCommand("unshare --mount --propagation private sh -c '" + script + "'", dir);
    ASSERT_EQ(run.Code, 0) << run.Errors;

    EXPECT_EQ(Read(dir + "/full.rc"), "1\n");
    const std::string err = Read(dir + "/full.err");
    EXPECT_EQ(Count(err, "gridlegion: the last progress could not be saved"), 1) << err;
    const std::string log = Read(dir + "/full.log");
    EXPECT_EQ(Count(log, "progress is not being saved"), 1) << "said once, not at every save";
    EXPECT_EQ(Count(Read(dir + "/full.out"), "\"result\""), 3) << "the run plays on";
    // A disk full at start is called by its name, not only "disk I/O error".
    EXPECT_NE(Read(dir + "/start.err").find("No space left on device"), std::string::npos) << Read(dir + "/start.err");
    // The level saved before the disk filled is where the next launch starts.
    std::smatch first;
    const std::string next = Read(dir + "/next.out");
    ASSERT_TRUE(std::regex_search(next, first, std::regex("\"level\":(\\d+)")));
    EXPECT_EQ(first[1], "2");
}

}  // namespace
