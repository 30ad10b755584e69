#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "support/ChildProcess.h"
#include "support/EngineTest.h"

namespace {

class StopSignalTest : public testsupport::EngineTest {};

using testsupport::ReadLines;

// Started with its standard output in pOut; the process id, or -1.
pid_t StartGame(const std::string& pDir, const std::string& pOut) {
    return testsupport::StartProcess({GL_APP_BINARY, "--headless", "--assets", GL_SOURCE_ASSETS, "--data-dir",
                                      pDir + "/data", "--log", pDir + "/game.log", "--seed", "3", "--bot", "greedy",
                                      "--levels", "1000"},
                                     pOut);
}

// A signal in the middle of a long run ends it the normal way: the process exits (it is not killed)
// with the status shells use for the signal, and what it played is all on disk: its progress
// matches the levels it printed, the event log and the level lines hold only whole lines.
TEST_F(StopSignalTest, SignalEndsAHeadlessRunWithTheNormalShutdown) {
    // A closed terminal (SIGHUP) is a stop like any other.
    const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& [signal, status] : cases) {
        SCOPED_TRACE(signal);
        const std::string dir = TempDir();
        const std::string out = dir + "/out.txt";
        const pid_t pid = StartGame(dir, out);
        ASSERT_GT(pid, 0);
        // Signalled once two levels have ended, so that some progress is at stake. The bound only
        // keeps a broken build from hanging the test run.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (ReadLines(out).size() < 2 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, signal);
        int wait = 0;
        ASSERT_EQ(waitpid(pid, &wait, 0), pid);
        ASSERT_TRUE(WIFEXITED(wait)) << "ended by signal " << (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
        EXPECT_EQ(WEXITSTATUS(wait), status);

        int wins = 0;
        const std::vector<std::string> levels = ReadLines(out);
        ASSERT_GE(levels.size(), 2u);
        for (const std::string& line : levels) wins += nlohmann::json::parse(line)["result"] == "win" ? 1 : 0;
        for (const std::string& line : ReadLines(dir + "/data/analytics.jsonl"))
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        const std::vector<std::string> log = ReadLines(dir + "/game.log");
        const std::string stopped = "I Stopped by signal " + std::to_string(signal);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(stopped, 0) == 0; }));
        // Only what this run left on disk: the previous case's values would otherwise win over the file's.
        eng::Preferences::ResetMemory();
        ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
        EXPECT_EQ(eng::Preferences::GetInt("CurLevel", -1), wins + 1);
        eng::Preferences::Close();
    }
}

// The processes whose parent is pParent.
std::vector<pid_t> ChildrenOf(pid_t pParent) {
    std::vector<pid_t> out;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "PID (COMMAND) STATE PPID ...": the command may hold spaces, its closing bracket is last.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pParent) out.push_back(std::stoi(name));
    }
    return out;
}

// A sweep stopped by a signal, played here or by workers, leaves no scratch folder behind: the
// workers are stopped too, and each process removes its own folder on the way out. A worker
// killed outright (SIGKILL, below) fails the sweep, and its folder goes with the sweep's own.
TEST_F(StopSignalTest, SignalEndsABalanceSweepWithoutLeavingScratchFolders) {
    const std::pair<int, const char*> cases[] = {{SIGTERM, "1"}, {SIGHUP, "3"}, {SIGINT, "3"}, {SIGKILL, "3"}};
    for (const auto& [signal, jobs] : cases) {
        SCOPED_TRACE(std::to_string(signal) + " with " + jobs + " jobs");
        const std::string dir = TempDir();
        const std::string tmp = dir + "/tmp";
        std::filesystem::create_directories(tmp);
        const char* kept = std::getenv("TMPDIR");
        const std::string keptValue = kept ? kept : "";
        setenv("TMPDIR", tmp.c_str(), 1);
        const pid_t pid = testsupport::StartProcess({GL_APP_BINARY, "--headless", "--assets", GL_SOURCE_ASSETS,
                                                     "--data-dir", dir + "/data", "--balance", "4", "--jobs", jobs},
                                                    dir + "/out.txt");
        if (kept) setenv("TMPDIR", keptValue.c_str(), 1); else unsetenv("TMPDIR");
        ASSERT_GT(pid, 0);
        // Signalled once the sweep is under way: its scratch folder (and its workers') exists.
        auto folders = [&] {
            std::size_t n = 0;
            std::error_code ec;
            for (const auto& e : std::filesystem::recursive_directory_iterator(tmp, ec)) n += e.is_directory(ec);
            return n;
        };
        const std::size_t wanted = std::string(jobs) == "1" ? 1 : 1 + 3 + 3;  // the workers: a data folder each, and a scratch one
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (folders() < wanted && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<pid_t> workers = ChildrenOf(pid);
        if (signal == SIGKILL) {
            ASSERT_FALSE(workers.empty());
            kill(workers.front(), SIGKILL);
        } else {
            kill(pid, signal);
        }
        int wait = 0;
        ASSERT_EQ(waitpid(pid, &wait, 0), pid);
        ASSERT_TRUE(WIFEXITED(wait)) << "ended by signal " << (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
        EXPECT_EQ(WEXITSTATUS(wait), signal == SIGKILL ? 1 : 128 + signal);
        EXPECT_TRUE(std::filesystem::is_empty(tmp)) << std::filesystem::directory_iterator(tmp)->path();
    }
}

}  // namespace
