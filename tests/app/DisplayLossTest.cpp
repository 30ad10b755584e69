#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "support/ChildProcess.h"
#include "support/EngineTest.h"

namespace {

class DisplayLossTest : public testsupport::EngineTest {};

using testsupport::ReadLines;

int Count(const std::vector<std::string>& pLines, const std::string& pNeedle) {
    int n = 0;
    for (const std::string& l : pLines) n += l.find(pNeedle) != std::string::npos ? 1 : 0;
    return n;
}

// A battle has started after one was won. A level counts as won, and is saved, once its army
// has walked out through the door, some seconds of play after "stage_success"; the next level's
// "stage_start" comes after that save.
bool NextBattleAfterAWin(const std::vector<std::string>& pLines) {
    bool won = false;
    for (const std::string& l : pLines) {
        if (l.find("\"stage_success\"") != std::string::npos)
            won = true;
        else if (won && l.find("\"stage_start\"") != std::string::npos)
            return true;
    }
    return false;
}

// Waits for pReady, a bounded time that only keeps a broken build from hanging the run (a loaded
// machine plays a sanitizer build's frames slowly).
template <typename F>
bool WaitFor(F&& pReady) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!pReady()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The X server goes away in the middle of a windowed run (as at logout): the game does not die
// inside Xlib's exit, it ends the normal way with status 1 and one line, its progress saved and
// its event log whole.
TEST_F(DisplayLossTest, LosingTheXServerMidBattleIsACleanShutdown) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no Xvfb";
    const std::string dir = TempDir();
    const pid_t server = testsupport::StartProcess({xvfb, "-displayfd", "1", "-screen", "0", "640x1000x24", "-nolisten",
                                                    "tcp"},
                                                   dir + "/display.txt");
    ASSERT_GT(server, 0);
    std::string display;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> lines = ReadLines(dir + "/display.txt");
        if (!lines.empty()) display = lines[0];
        return !display.empty();
    }));
    const std::string events = dir + "/data/analytics.jsonl";
    const std::string command = "DISPLAY=:" + display + " SDL_AUDIODRIVER=dummy exec " + GL_APP_BINARY +
                                " --assets " + GL_SOURCE_ASSETS + " --data-dir " + dir +
                                "/data --seed 3 --bot greedy --frames 1000000 --window 270x480 2>" + dir +
                                "/stderr.txt";
    const pid_t game = testsupport::StartProcess({"/bin/sh", "-c", command}, dir + "/out.txt");
    ASSERT_GT(game, 0);
    // Gone once a level has been won and the next battle is under way, so progress is at stake
    // and bodies stand touching. The wait is for the next battle itself, not for a time after the
    // win: a loaded machine plays the walk to the door in many more seconds.
    const bool won = WaitFor([&] { return NextBattleAfterAWin(ReadLines(events)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(server, SIGTERM);
    testsupport::WaitForExit(server);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(won) << "no level won before the display went";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> errors = ReadLines(dir + "/stderr.txt");
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    EXPECT_NE(errors[0].find("connection to the display is gone"), std::string::npos) << errors[0];

    const std::vector<std::string> log = ReadLines(events);
    for (const std::string& line : log) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    eng::Preferences::ResetMemory();
    ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
    // The battle under way may have been won too, with its army still on the way to the door.
    const int battlesWon = Count(log, "\"stage_success\"");
    const int level = eng::Preferences::GetInt("CurLevel", -1);
    EXPECT_GE(level, battlesWon);
    EXPECT_LE(level, battlesWon + 1);
    eng::Preferences::Close();
}

}  // namespace
