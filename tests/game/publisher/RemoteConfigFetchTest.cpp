/*
 * Checks that a configuration fetched over HTTP becomes live values, is cached on disk and
 * survives bad answers. ConfigSource supplies what a loopback server answers, and a test swaps its
 * content while the network services keep polling. FramesUntil alternates game frames with real
 * sleeping, since the fetch needs real time and the game needs frames. The cached file and the
 * values read back through RemoteConfigSource and StaticOnlineParams show what was accepted.
 */
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "game/publisher/ads/ZelkoInterstitialTimer.h"
#include "platform/NetworkServices.h"
#include "PublisherTest.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using game::StaticOnlineParams;
using game::ZelkoInterstitialTimer;
using platform::NetworkServices;
using testsupport::LoopbackHttpServer;
using IVType = game::ZelkoSDKManager::IVType;

// A configuration source the test rewrites: it answers 304 to the ETag of what it serves.
struct ConfigSource {
    // Guards Body and ETag together, so a request served during Serve never gets the new body with
    // the old tag.
    std::mutex Mutex;
    std::string Body;
    std::string ETag;
    void Serve(std::string pBody, std::string pETag) {
        std::lock_guard lock(Mutex);
        Body = std::move(pBody);
        ETag = std::move(pETag);
    }
    // The handler holds a pointer to this object, so the source must outlive the server; the tests
    // declare it first for that reason.
    LoopbackHttpServer::Handler Handler() {
        return [this](const LoopbackHttpServer::Request& pRequest) {
            std::lock_guard lock(Mutex);
            LoopbackHttpServer::Response r;
            auto it = pRequest.Headers.find("if-none-match");
            // With an empty ETag the 304 branch is never taken and every request gets the full
            // body.
            if (!ETag.empty() && it != pRequest.Headers.end() && it->second == ETag) {
                r.Status = 304;
                return r;
            }
            r.Body = Body;
            if (!ETag.empty()) r.Headers.push_back({"ETag", ETag});
            return r;
        };
    }
};

class RemoteConfigFetchTest : public pubtest::PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        mDir = TempDir();
        // Must follow the base SetUp, which clears the data directory.
        eng::Device::SetDataDirectory(mDir);
    }
    void TearDown() override {
        // Stops the services before the directory and the publisher state they work with are
        // reset.
        NetworkServices::Stop();
        eng::Device::SetDataDirectory("");
        PublisherTest::TearDown();
    }
    void Start(const std::string& pUrl, bool pOffline = false) {
        platform::NetworkOptions o;
        o.DataDirectory = mDir;
        o.RemoteConfigUrl = pUrl;
        o.Offline = pOffline;
        // Polling every 0.05 s lets a test see several requests within its short wait.
        o.ConfigRefreshSeconds = 0.05;
        NetworkServices::Start(o);
    }
    // Runs frames (real time passing between them) until pDone, for at most a few seconds.
    static bool FramesUntil(const std::function<bool()>& pDone) {
        // 500 rounds of 10 ms give at least 5 s before giving up; the condition is checked once
        // more after the last frame.
        for (int i = 0; i < 500; ++i) {
            if (pDone()) return true;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pDone();
    }
    std::string Cached() const {
        std::ifstream in(fs::path(mDir) / "remote_config.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string mDir;
};

TEST_F(RemoteConfigFetchTest, AFetchedConfigurationBecomesTheLiveValuesAndPacingFollowsIt) {
    ConfigSource source;
    const std::string strict = R"({"IV1_PreTimesN":"0","IV1_MinTimeL":"100"})";
    source.Serve(strict, "\"v1\"");
    LoopbackHttpServer server(source.Handler());
    Start(server.Url("/config"));
    ASSERT_TRUE(FramesUntil([] { return platform::RemoteConfigSource::Get("IV1_MinTimeL") == "100"; }));
    // The cache holds the served text unchanged, not a rewritten form of it.
    EXPECT_EQ(Cached(), strict);
    EXPECT_EQ(StaticOnlineParams::IV1_MinTimeL_OnlineParam.DefaultValue(), "100");
    EXPECT_EQ(CountEvent("IV1_MinTimeL_100"), 1);  // adopted and reported as a local live value would be

    RunSeconds(20.0);
    ZelkoInterstitialTimer& timer = *ZelkoInterstitialTimer::Instance();
    EXPECT_FALSE(timer.CanShow(IVType::IV1));  // N = 0 now, but 20 s < 100 s
    EXPECT_TRUE(eng::Log::CapturedContains("「2次插屏最小间隔时间」 条件是否满足：False"));

    // Unchanged: the source is asked with the ETag and answers 304.
    ASSERT_TRUE(server.WaitFor([](const auto& pAll) {
        return pAll.size() >= 2 && pAll.back().Headers.count("if-none-match") &&
               pAll.back().Headers.at("if-none-match") == "\"v1\"";
    }));

    source.Serve(R"({"IV1_PreTimesN":"0","IV1_MinTimeL":"5"})", "\"v2\"");
    ASSERT_TRUE(FramesUntil([] { return platform::RemoteConfigSource::Get("IV1_MinTimeL") == "5"; }));
    EXPECT_TRUE(timer.CanShow(IVType::IV1));  // the same 20 s now pass
}

TEST_F(RemoteConfigFetchTest, ABrokenAnswerIsIgnoredWithOneWarningAndTheCacheStays) {
    ConfigSource source;
    const std::string good = R"({"IV1_MinTimeL":"7"})";
    // Served without a tag, so the broken bodies below are also sent in full on each poll.
    source.Serve(good, "");
    LoopbackHttpServer server(source.Handler());
    Start(server.Url("/config"));
    ASSERT_TRUE(FramesUntil([] { return platform::RemoteConfigSource::Get("IV1_MinTimeL") == "7"; }));

    struct Case {
        const char* Name;
        std::string Body;
        const char* Warning;
    };
    // The last body holds 1100 * 1024 = 1126400 digits, which is over the limit of 1048576 bytes.
    const Case cases[] = {
        {"not JSON", "<html>maintenance</html>", "is ignored: not valid JSON"},
        {"a number where a text belongs", R"({"IV1_MinTimeL":7})", "the value of \"IV1_MinTimeL\" is not a string"},
        {"over 1 MB", "{\"IV1_MinTimeL\":\"" + std::string(1100 * 1024, '9') + "\"}", "is over 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Warnings are counted per case, so those of the case before must go first.
        eng::Log::ClearCaptured();
        source.Serve(c.Body, "");
        ASSERT_TRUE(FramesUntil([&] { return Warnings(c.Warning) > 0; }));
        const size_t asked = server.Count();
        // Two more requests after the warning get the same broken answer, and the count must still
        // be 1.
        ASSERT_TRUE(FramesUntil([&] { return server.Count() >= asked + 2; }));  // the same answer again
        EXPECT_EQ(Warnings(c.Warning), 1);
        EXPECT_EQ(Cached(), good);
        EXPECT_EQ(platform::RemoteConfigSource::Get("IV1_MinTimeL"), "7");
        EXPECT_EQ(StaticOnlineParams::IV1_MinTimeL_OnlineParam.IntValue(), 7);
        source.Serve(good, "\"good\"");  // quiet again before the next case
        // A request with a tag shows that the client has taken in the good answer; only then may
        // the next case replace it.
        ASSERT_TRUE(server.WaitFor([](const auto& pAll) { return pAll.back().Headers.count("if-none-match") > 0; }));
    }
}

TEST_F(RemoteConfigFetchTest, OfflineNothingIsFetchedAndTheCachedFileIsRead) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // services start.
    std::ofstream(fs::path(mDir) / "remote_config.json") << R"({"IV1_PerM":"4"})";
    ConfigSource source;
    source.Serve(R"({"IV1_PerM":"9"})", "");
    LoopbackHttpServer server(source.Handler());
    Start(server.Url("/config"), true);
    eng::Device::SetOffline(true);
    RunFrames(5);
    // Three refresh periods of 0.05 s pass, time enough for a fetch to show up if one were made. A
    // value of 9 could come only from the server, and 4 only from the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    RunFrames(5);
    EXPECT_EQ(server.Count(), 0u);
    EXPECT_EQ(platform::RemoteConfigSource::Get("IV1_PerM"), "4");
}

}  // namespace
