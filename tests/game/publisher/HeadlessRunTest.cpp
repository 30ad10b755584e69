/*
 * Runs the real game binary as a child process and judges it by its exit code and the files it
 * leaves. Run starts the child on a new data folder with a fixed clock and seed; the tests then
 * read run.log and analytics.jsonl from that folder. Log checks look for whole lines and compare
 * their positions to prove order. Run must come first, since it sets the folder the other helpers
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public testsupport::EngineTest {
protected:
    // Runs the game headless on a fresh data folder; the exit code, or -1.
    int Run(std::vector<std::string> pArgs) {
        mDir = TempDir();
        // The fixed date and seed keep runs repeatable. The caller's arguments follow these
        // defaults.
        std::vector<std::string> args = {GL_APP_BINARY, "--headless", "--data-dir", mDir, "--log", mDir + "/run.log",
                                         "--now", "2026-04-10T10:00:00", "--seed", "3"};
        args.insert(args.end(), pArgs.begin(), pArgs.end());
        return testsupport::WaitForExit(testsupport::StartProcess(std::move(args), "/dev/null"));
    }
    // Reads the log of the latest Run; a file that can't be opened gives an empty list.
    std::vector<std::string> LogLines() const {
        std::ifstream in(mDir + "/run.log");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Position of the first line equal to pLine, level prefix included. When there is none it
    // returns the largest size_t, which compares greater than any real position.
    size_t IndexOf(const std::vector<std::string>& pLines, const std::string& pLine) const {
        for (size_t i = 0; i < pLines.size(); ++i)
            if (pLines[i] == pLine) return i;
        return static_cast<size_t>(-1);
    }
    std::string mDir;
};

TEST_F(HeadlessRunTest, FreshRunStartsAnalyticsThenAds) {
    ASSERT_EQ(Run({"--max-sim-seconds", "3"}), 0);
    const auto lines = LogLines();
    const size_t analytics = IndexOf(lines, "I [ZelkoAnalyticsManager] Init");
    const size_t before = IndexOf(lines, "I [ZelkoAdManager] before loadads.");
    const size_t routine = IndexOf(lines, "I [ZelkoAdManager] IEnumerator LoadAds.");
    // Checking this one line is enough. A missing line has the largest index, so the two "less
    // than" checks below can hold only if the other lines were found as well.
    ASSERT_NE(routine, static_cast<size_t>(-1));
    EXPECT_LT(analytics, before);
    EXPECT_LT(before, routine);
    EXPECT_NE(IndexOf(lines, "I [QVAndroidAdManager] LoadVideo"), static_cast<size_t>(-1));
}

TEST_F(HeadlessRunTest, OfflineRunRefusesToLoadAndCallsNoLoad) {
    ASSERT_EQ(Run({"--offline", "--max-sim-seconds", "3"}), 0);
    const auto lines = LogLines();
    EXPECT_NE(IndexOf(lines, "I Zelko: Don't load video for NetworkReachability.NotReachable"), static_cast<size_t>(-1));
    EXPECT_NE(IndexOf(lines, "I Zelko: Don't load interstitial for NetworkReachability.NotReachable"),
              static_cast<size_t>(-1));
    // Searches inside each line instead of comparing whole lines, so the load call is caught
    // whatever surrounds it.
    for (const std::string& l : lines) EXPECT_EQ(l.find("[QVAndroidAdManager] LoadVideo"), std::string::npos);
}

TEST_F(HeadlessRunTest, NoFillMeansRetriedLoadsAndAFightThatGoesOnWithoutAnAd) {
    // Two levels are needed because the pacing rule refuses an ad after the first fight. A fill of
    // 0 then makes the second fight's request fail.
    ASSERT_EQ(Run({"--ad-fill", "0", "--bot", "greedy", "--levels", "2", "--max-sim-seconds", "600"}), 0);
    const auto lines = LogLines();
    EXPECT_NE(IndexOf(lines, "I Zelko: ReLoadVideo, times : 0"), static_cast<size_t>(-1));
    EXPECT_NE(IndexOf(lines, "I PlayInterstitialAd"), static_cast<size_t>(-1));  // the second fight asks
    EXPECT_NE(IndexOf(lines, "I iv show fail"), static_cast<size_t>(-1));
    // No ad was shown, so none may be reported as closed.
    EXPECT_EQ(IndexOf(lines, "I close iv"), static_cast<size_t>(-1));
}

TEST_F(HeadlessRunTest, NoSecretReachesTheLogOrTheEventLog) {
    const std::string secret = "femvm4gb1geuv5kedhn1fr8ihfn5kxogk5ym2eo";
    // Set in this process before Run, so that the child can inherit it.
    setenv("GRIDLEGION_GAME_ANALYTICS_SECRET", secret.c_str(), 1);
    const int code = Run({"--max-sim-seconds", "3"});
    // Removed before the exit code is asserted: a failing ASSERT leaves the test at once, and the
    // variable would stay set for later tests.
    unsetenv("GRIDLEGION_GAME_ANALYTICS_SECRET");
    ASSERT_EQ(code, 0);
    std::ifstream settingsFile(fs::path(GL_SOURCE_ASSETS) / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(settingsFile);
    std::vector<std::string> secrets = {secret};
    // at() throws if a key is missing from the settings, so a renamed key fails the test instead
    // of going unchecked.
    for (const char* k : {"MediationSdkKey", "UMENG_APPKEY", "GA_gameKey", "GA_secretKey", "TENJIN_KEY"})
        secrets.push_back(settings.at(k).get<std::string>());
    for (const char* file : {"/run.log", "/analytics.jsonl"}) {
        std::ifstream in(mDir + file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& s : secrets) EXPECT_EQ(text.find(s), std::string::npos) << file;
    }
}

TEST_F(HeadlessRunTest, FirstFightIsRefusedByPacingAndTheLevelIsReported) {
    ASSERT_EQ(Run({"--bot", "greedy", "--levels", "1", "--max-sim-seconds", "600"}), 0);
    const auto lines = LogLines();
    const size_t refused = IndexOf(lines, "I time too short, can't show iv");
    ASSERT_NE(refused, static_cast<size_t>(-1));
    EXPECT_EQ(IndexOf(lines, "I PlayInterstitialAd"), static_cast<size_t>(-1));

    std::ifstream in(mDir + "/analytics.jsonl");
    std::vector<nlohmann::json> stage;
    for (std::string l; std::getline(in, l);) {
        nlohmann::json e = nlohmann::json::parse(l);
        // rfind with position 0 matches only at the start, so this keeps the names that begin with
        // "stage_".
        if (e["name"].get<std::string>().rfind("stage_", 0) == 0) stage.push_back(e);
    }
    // An ASSERT, because the checks below index all three events.
    ASSERT_EQ(stage.size(), 3u);
    EXPECT_EQ(stage[0]["name"], "stage_start");
    EXPECT_EQ(stage[0]["service"], "event");
    EXPECT_EQ(stage[0]["params"], (nlohmann::json{{"stage_level", "1"}}));
    EXPECT_EQ(stage[1]["name"], "stage_time");
    EXPECT_EQ(stage[1]["params"]["stage_level"], "1");
    const std::string result = stage[2]["name"];
    // Either outcome passes: the test is about the report, not about whether the bot wins.
    EXPECT_TRUE(result == "stage_success" || result == "stage_failure") << result;
    EXPECT_LE(stage[0]["t"].get<double>(), stage[1]["t"].get<double>());
}

}  // namespace
