/*
 * Checks the local platform layer: analytics lines, remote configuration, settings, simulated ads
 * and the native plugin. The file-based tests write JSON into a temporary folder, point the data
 * or asset directory at it, make the class reread it, and look at both the values and the captured
 * warnings. The ad tests subscribe to events on one shared AdNetwork and move game time forward to
 * see which events come, and in what order. Because much of this state is static, each fixture
 * puts it back between tests.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsLog.h"
#include "platform/EventAnalyticsService.h"
#include "platform/NativePlugin.h"
#include "platform/RemoteConfigSource.h"
#include "platform/Settings.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class PlatformStandInsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Device::SetDataDirectory("");
        // The asset directory must be set before Reload(), which reads settings.json from it.
        eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
        // A negative rate means no override, so the rate from the file counts.
        platform::Settings::SetAdFillOverride(-1.0);
        platform::Settings::Reload();
        platform::AnalyticsLog::Reset();
        platform::RemoteConfigSource::Reset();
    }
    void TearDown() override {
        eng::Device::SetDataDirectory("");
        platform::AnalyticsLog::Reset();
        platform::RemoteConfigSource::Reset();
        EngineTest::TearDown();
    }
    static std::vector<std::string> Lines(const fs::path& pFile) {
        std::ifstream in(pFile);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The temporary stream is closed when the statement ends, so the text is on disk when the
    // caller goes on.
    static void Write(const fs::path& pFile, const std::string& pText) { std::ofstream(pFile) << pText; }
};

TEST_F(PlatformStandInsTest, AnalyticsLinesFollowTheDocumentedFormat) {
    const std::string dir = TempDir();
    eng::Device::SetDataDirectory(dir);
    RunSeconds(1.0);
    platform::EventAnalyticsService::Event("stage_time", {{"stage_level", "1"}, {"time_long", "9"}});
    platform::AnalyticsLog::Append("attribution", "next_day_login");
    const auto lines = Lines(fs::path(dir) / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The end of the line is compared as text because parsing would hide the order of the keys.
    // The part in front holds stamps and ids that differ from run to run.
    const std::string tail = R"(,"service":"event","name":"stage_time","params":{"stage_level":"1","time_long":"9"}})";
    // Searching backwards from position 0 can only match there, so this is a starts-with test.
    EXPECT_EQ(lines[0].rfind("{\"t\":", 0), 0u);
    // Without this check, a short line would make the unsigned subtraction below wrap around.
    ASSERT_GE(lines[0].size(), tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_NEAR(first["t"].get<double>(), 1.0, 0.02);
    // A record appended without parameters still carries an empty object, so readers need not
    // handle a missing key.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"], nlohmann::json::object());

    // The test does not create this folder, so the log has to make it when it writes its first
    // line.
    const std::string other = dir + "/other";
    eng::Device::SetDataDirectory(other);  // another installation
    platform::AnalyticsLog::Append("game", "event:x");
    EXPECT_EQ(Lines(fs::path(other) / "analytics.jsonl").size(), 1u);
    // The first file still has its two lines: the target follows the current data directory, and
    // an earlier file is left alone.
    EXPECT_EQ(Lines(fs::path(dir) / "analytics.jsonl").size(), 2u);
}

TEST_F(PlatformStandInsTest, RemoteConfigReadsStringPairsAndIgnoresAnythingElse) {
    const std::string dir = TempDir();
    eng::Device::SetDataDirectory(dir);
    EXPECT_EQ(platform::RemoteConfigSource::Get("IV1_PerM"), "");  // no file

    struct Case {
        const char* Text;
        const char* Expected;
        bool Warns;
    };
    // One bad part spoils the whole set, even beside a good IV1_PerM. The refused texts are a
    // number instead of a string, an array, a missing brace, 1e400 (beyond the range of a double),
    // very deep nesting, and an empty file.
    const Case cases[] = {{R"({"IV1_PerM":"3"})", "3", false},
                          {R"({"IV1_PerM":3})", "", true},
                          {R"(["IV1_PerM","3"])", "", true},
                          {R"({"IV1_PerM":"3")", "", true},
                          {R"({"IV1_PerM":"3","x":1e400})", "", true},
                          {R"({"IV1_PerM":"3","x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", "", true},
                          {"", "", true}};
    for (const Case& c : cases) {
        eng::Log::ClearCaptured();
        Write(fs::path(dir) / "remote_config.json", c.Text);
        // Loaded values are kept, so without this reset the next Get() would answer from the
        // previous case.
        platform::RemoteConfigSource::Reset();
        EXPECT_EQ(platform::RemoteConfigSource::Get("IV1_PerM"), c.Expected) << c.Text;
        EXPECT_EQ(eng::Log::CapturedContains(eng::LogLevel::Warning, "remote_config.json"), c.Warns) << c.Text;
    }
}

// The live values' checks run on any bytes, as a download would hand them over.
TEST_F(PlatformStandInsTest, RemoteConfigValidationTakesTextAndNeverThrows) {
    std::map<std::string, std::string> values{{"kept", "1"}};
    std::string error;
    EXPECT_TRUE(platform::RemoteConfigSource::Validate(std::string_view(R"({"IV1_PerM":"3"})"), values, error));
    // An accepted set replaces the map as a whole: "kept" is gone, not merged with the new pair.
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"IV1_PerM", "3"}}));
    // These cover a number out of range, nesting deep enough to exhaust a recursive parser's
    // stack, a control character inside a key, raw bytes that are not text, and a stray brace
    // after a complete object. The explicit length 2 is needed because the string starts with a
    // NUL.
    const std::string bad[] = {"1e400", std::string(100000, '['), "{\"\x1b[2J\":5}", std::string("\0\xff", 2), "{}}"};
    for (const std::string& text : bad) {
        error.clear();
        EXPECT_FALSE(platform::RemoteConfigSource::Validate(std::string_view(text), values, error));
        EXPECT_FALSE(error.empty());
        // The escape character from the key must not reach the message, where a terminal would act
        // on it.
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
        EXPECT_EQ(values.size(), 1u) << "a refused set leaves the values as they were";
    }
}

// A folder where a file should be is one warning and the built-in values, never an exception.
TEST_F(PlatformStandInsTest, AFolderInPlaceOfAConfigurationFileIsAWarning) {
    const std::string dir = TempDir();
    // The names are those of the expected files, but each is a directory. Such a path exists, so a
    // plain existence check would not catch it.
    fs::create_directories(fs::path(dir) / "remote_config.json");
    fs::create_directories(fs::path(dir) / "settings.json");
    eng::Device::SetDataDirectory(dir);
    platform::RemoteConfigSource::Reset();
    EXPECT_EQ(platform::RemoteConfigSource::Get("IV1_PerM"), "");
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "remote_config.json: is a folder"));
    // Settings come from the asset directory and remote values from the data directory. Here one
    // folder plays both parts.
    eng::Resources::SetAssetDirectory(dir);
    platform::Settings::Reload();
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "settings.json: is a folder"));
    EXPECT_TRUE(platform::Settings::Get().MediationSdkKey.empty());
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    platform::Settings::Reload();
}

TEST_F(PlatformStandInsTest, SettingsLookLikeTheRealFormatsAndSecretsComeFromTheEnvironment) {
    const platform::Settings& s = platform::Settings::Get();
    // Only the lengths are compared, so the values can be exchanged for others of the same format
    // without touching this test.
    EXPECT_EQ(s.IntersUnitId.size(), 16u);
    EXPECT_EQ(s.RewardVideoUnitId.size(), 16u);
    EXPECT_EQ(s.MediationSdkKey.size(), 86u);
    EXPECT_EQ(s.UMENG_APPKEY.size(), 24u);
    EXPECT_EQ(s.GA_gameKey.size(), 32u);
    EXPECT_EQ(s.GA_secretKey.size(), 40u);
    EXPECT_EQ(s.TENJIN_KEY.size(), 32u);
    EXPECT_EQ(s.REVIEW_URL.size(), 65u);

    setenv("GRIDLEGION_GAME_ANALYTICS_SECRET", "00000000000000000000000000000000000000ff", 1);
    // The environment is read during Reload(), so setting the variable alone changes nothing. When
    // present, it wins over the file.
    platform::Settings::Reload();
    EXPECT_EQ(platform::Settings::Get().GA_secretKey, "00000000000000000000000000000000000000ff");
    unsetenv("GRIDLEGION_GAME_ANALYTICS_SECRET");
    // Reloading after the variable is removed keeps its value from reaching later tests.
    platform::Settings::Reload();
}

TEST_F(PlatformStandInsTest, BadSettingsAreReportedByFieldNeverByValue) {
    const std::string dir = TempDir();
    // The first field has the wrong type and the last lies outside the range of a rate.
    // GA_secretKey is well formed and still must not appear in the log.
    Write(fs::path(dir) / "settings.json",
          R"({"MediationSdkKey": 12345678, "GA_secretKey": "sekrit-value-123", "AdFillRate": 7})");
    eng::Resources::SetAssetDirectory(dir);
    platform::Settings::Reload();
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "\"MediationSdkKey\""));
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "\"AdFillRate\""));
    EXPECT_FALSE(eng::Log::CapturedContains("12345678"));
    EXPECT_FALSE(eng::Log::CapturedContains("sekrit"));
    // The refused 7 leaves the rate at 1.0.
    EXPECT_DOUBLE_EQ(platform::Settings::Get().AdFillRate, 1.0);

    // The object is never closed, so parsing itself fails. Parser messages often quote the text
    // they stopped at, which here could include the secret.
    Write(fs::path(dir) / "settings.json", R"({"GA_secretKey": "sekrit-value-123",)");
    platform::Settings::Reload();
    EXPECT_FALSE(eng::Log::CapturedContains("sekrit"));
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    platform::Settings::Reload();
}

TEST_F(PlatformStandInsTest, AdFillOptionReplacesTheFilesRate) {
    platform::Settings::SetAdFillOverride(0.25);
    // The override applies at once, without a Reload(), and so does its removal below.
    EXPECT_DOUBLE_EQ(platform::Settings::Get().AdFillRate, 0.25);
    platform::Settings::SetAdFillOverride(-1.0);
    EXPECT_DOUBLE_EQ(platform::Settings::Get().AdFillRate, 1.0);
}

// Handlers in these tests capture local variables by reference, while the AdNetwork they subscribe
// to outlives the test. They must be gone before the next test raises an event.
class AdNetworkTest : public PlatformStandInsTest {
protected:
    platform::AdNetwork& Net() { return platform::AdNetwork::Get(); }
};

TEST_F(AdNetworkTest, LoadsAnswerAfterTheLatencyByFill) {
    // The first three values are the fill rate, the load latency in seconds and the length of an
    // ad in seconds.
    Net().SetConfig({1.0, 0.5, 2.0, 0.0});
    std::vector<std::string> events;
    Net().OnInterstitialLoadedEvent += [&](const std::string& id, const platform::AdInfo&) { events.push_back("loaded " + id); };
    Net().OnRewardedAdLoadFailedEvent += [&](const std::string& id, const platform::AdErrorInfo&) { events.push_back("failed " + id); };
    Net().LoadInterstitial("a");
    Net().LoadInterstitial("a");  // already loading: one answer
    // At 0.4 s the 0.5 s latency has not passed. The next 0.2 s carry the clock beyond it.
    RunSeconds(0.4);
    EXPECT_TRUE(events.empty());
    RunSeconds(0.2);
    EXPECT_EQ(events, std::vector<std::string>{"loaded a"});
    EXPECT_TRUE(Net().IsInterstitialReady("a"));
    EXPECT_FALSE(Net().IsInterstitialReady("b"));

    // With a fill rate of 0 no load can succeed, and the failure too arrives only after the
    // latency.
    Net().SetConfig({0.0, 0.1, 2.0, 0.0});
    Net().LoadRewardedAd("r");
    RunSeconds(0.2);
    EXPECT_EQ(events.back(), "failed r");
}

TEST_F(AdNetworkTest, RewardedShowSendsDisplayedRewardHiddenAndConsumesTheAd) {
    Net().SetConfig({1.0, 0.1, 2.0, 0.0});
    std::vector<std::string> events;
    Net().OnRewardedAdDisplayedEvent += [&](const std::string&, const platform::AdInfo&) { events.push_back("displayed"); };
    Net().OnRewardedAdReceivedRewardEvent += [&](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
        events.push_back("reward");
    };
    Net().OnRewardedAdHiddenEvent += [&](const std::string&, const platform::AdInfo&) { events.push_back("hidden"); };
    Net().OnRewardedAdFailedToDisplayEvent += [&](const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&) {
        events.push_back("display failed");
    };
    Net().LoadRewardedAd("r");
    RunSeconds(0.2);
    Net().ShowRewardedAd("r");
    EXPECT_TRUE(events.empty());  // never inside the call
    // Showing only starts the ad, and its first event follows on the next frame. A caller can
    // therefore finish its own work before handlers run.
    RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"displayed"});
    ASSERT_NE(Net().Showing(), nullptr);
    // Just past the 2 s length, the reward comes first and the hidden event after it.
    RunSeconds(2.1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    EXPECT_EQ(Net().Showing(), nullptr);
    EXPECT_FALSE(Net().IsRewardedAdReady("r"));
    // The ad was used up by the first show. Showing again without a new load is answered with a
    // display failure, again one frame later.
    Net().ShowRewardedAd("r");
    RunFrames(1);
    EXPECT_EQ(events.back(), "display failed");
}

TEST_F(AdNetworkTest, ARewardHandlerThatClosesTheAdEndsItOnce) {
    // Long enough to live on the heap, so a handler given the ended ad's own id would read freed memory.
    const std::string id = "rewarded-unit-with-a-long-identifier";
    for (const bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "closed by the player" : "closed by itself");
        // Drops the handlers of the previous round, which refer to an events vector that no longer
        // exists.
        eng::Runtime::Reset();
        // With length 0 the ad is due to end on the first frame after it is displayed, unless it
        // waits for the player.
        Net().SetConfig({1.0, 0.1, 0.0, 0.0});
        Net().SetClosedByPlayer(byPlayer);
        std::vector<std::string> events;
        // This handler closes the ad while its reward event is still being raised, so the close
        // runs nested inside the event.
        Net().OnRewardedAdReceivedRewardEvent += [&](const std::string&, const platform::AdReward&,
                                                     const platform::AdInfo&) {
            events.push_back("reward");
            Net().CloseShowingAd();
        };
        Net().OnRewardedAdReceivedRewardEvent += [&](const std::string& pId, const platform::AdReward&,
                                                     const platform::AdInfo&) { events.push_back("reward " + pId); };
        Net().OnRewardedAdHiddenEvent += [&](const std::string& pId, const platform::AdInfo&) {
            events.push_back("hidden " + pId);
        };
        Net().LoadRewardedAd(id);
        RunSeconds(0.2);
        Net().ShowRewardedAd(id);
        RunFrames(1);  // displayed
        // Closing by hand raises the reward, whose handler closes again. That inner call must
        // finish the ad, and the outer one must not finish it a second time.
        if (byPlayer)
            Net().CloseShowingAd();
        else
            RunFrames(1);
        // The nested close sends the hidden event before the second reward handler gets its turn,
        // which is why "hidden" stands between the two rewards. Each appears once, and the id is
        // still intact in the last call.
        EXPECT_EQ(events, (std::vector<std::string>{"reward", "hidden " + id, "reward " + id}));
        EXPECT_EQ(Net().Showing(), nullptr);
    }
    // The flag sits on the shared AdNetwork, so it is put back for the tests that follow.
    Net().SetClosedByPlayer(false);
}

// A video goes on only while the game is in front: the time away earns no reward.
TEST_F(AdNetworkTest, AShownAdHoldsWhileTheGameIsAway) {
    Net().SetConfig({1.0, 0.1, 2.0, 0.0});
    int rewards = 0;
    Net().OnRewardedAdReceivedRewardEvent += [&](const std::string&, const platform::AdReward&,
                                                 const platform::AdInfo&) { ++rewards; };
    Net().LoadRewardedAd("r");
    RunSeconds(0.2);
    Net().ShowRewardedAd("r");
    RunSeconds(1.0);
    eng::Application::SetFocus(false);
    // At 60 frames a second this is longer than the second the ad has left, so an ad that ran on
    // would have paid its reward by now.
    RunFrames(180);  // game time stands still: three real seconds
    EXPECT_EQ(rewards, 0);
    ASSERT_NE(Net().Showing(), nullptr);
    EXPECT_NEAR(Net().Showing()->Elapsed, 1.0, 0.05);
    eng::Application::SetFocus(true);
    // One second was watched before the pause, so 1.1 s more passes the 2 s length.
    RunSeconds(1.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Net().Showing(), nullptr);
}

TEST_F(AdNetworkTest, ResetForgetsEverything) {
    Net().SetConfig({1.0, 0.1, 2.0, 0.0});
    Net().LoadInterstitial("a");
    RunSeconds(0.2);
    eng::Runtime::Reset();
    EXPECT_FALSE(Net().IsInterstitialReady("a"));
    // The reset must empty the event's handler list as well as forget the loaded ad.
    EXPECT_EQ(Net().OnInterstitialLoadedEvent.Count(), 0u);
}

TEST(NativePluginTest, RecordsEveryVibrationRequest) {
    platform::NativePlugin& p = platform::NativePlugin::GetInstance();
    // The plugin is a single shared object that keeps its records, so they are cleared before the
    // test and again at its end.
    p.Clear();
    p.Shake(40);
    p.Shake(0);
    // Requests are kept in call order, and one of length 0 is recorded like any other.
    EXPECT_EQ(p.ShakeRequests(), (std::vector<std::int64_t>{40, 0}));
    std::string sunk;
    p.SetClipboardSink([&](const std::string& s) { sunk = s; });
    p.Share("https://gridlegion.example.com/get");
    // The sink refers to a local string, so it is removed before that string goes out of scope.
    p.SetClipboardSink(nullptr);
    EXPECT_EQ(sunk, "https://gridlegion.example.com/get");
    EXPECT_EQ(p.ShareCount(), 1);
    p.Clear();
}

}  // namespace
