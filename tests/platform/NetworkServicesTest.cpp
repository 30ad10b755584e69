/*
 * Follows analytics events from the log through the outbox file to an HTTP collector, which here
 * is a small server on the loopback address. A delivery test starts the network services with
 * short waits, appends events, runs frames and waits for the server to see the requests. What the
 * collector accepted is then compared with the lines the log keeps in memory. Sending goes on
 * beside the game's frames, so the tests wait for a condition rather than for a fixed moment, and
 * they stop the services before they count the outbox's rows. The last tests cover the settings
 * and addresses under which nothing may be sent.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "platform/AnalyticsDelivery.h"
#include "platform/AnalyticsLog.h"
#include "platform/EventOutbox.h"
#include "platform/HttpClient.h"
#include "platform/NetworkServices.h"
#include "platform/Settings.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsLog;
using platform::NetworkServices;
using testsupport::LoopbackHttpServer;
using Request = LoopbackHttpServer::Request;
using Response = LoopbackHttpServer::Response;

class NetworkServicesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A new folder for each test means a new outbox, and the log is reset below, so Written()
        // holds this test's records and no others.
        mDir = TempDir();
        eng::Device::SetDataDirectory(mDir);
        eng::Device::SetOffline(false);
        AnalyticsLog::Reset();
    }
    void TearDown() override {
        // Stopping comes first, so that the data folder and the log are not reset under a running
        // delivery. It also runs after tests that have already stopped or never started, so Stop
        // has to bear that.
        NetworkServices::Stop();
        if (HasFailure())  // the worker's lines tell why a delivery did not happen
            for (const auto& l : eng::Log::Captured())
                if (l.Level != eng::LogLevel::Info || l.Text.find("[Analytics") != std::string::npos ||
                    l.Text.find("[Remote") != std::string::npos)
                    std::printf("log: %s\n", l.Text.c_str());
        eng::Device::SetDataDirectory("");
        AnalyticsLog::Reset();
        EngineTest::TearDown();
    }
    // Short waits so a test takes milliseconds, not minutes.
    platform::NetworkOptions Options(const std::string& pEndpoint) const {
        platform::NetworkOptions o;
        o.DataDirectory = mDir;
        o.AnalyticsEndpoint = pEndpoint;
        o.AnalyticsToken = "tok-123";
        o.BackoffBaseSeconds = 0.02;
        o.BackoffMaxSeconds = 0.1;
        // Long beside the back-off times, so that a slow machine is not taken for a collector that
        // does not answer. Tests about a hanging collector set their own value.
        o.RequestTimeoutSeconds = 5.0;
        return o;
    }
    // The number goes into stage_level, so passing a pFrom that continues the count keeps records
    // from separate calls distinct.
    static void Events(int pCount, int pFrom = 0) {
        for (int i = pFrom; i < pFrom + pCount; ++i)
            AnalyticsLog::Append("event", "stage_start", {{"stage_level", std::to_string(i)}});
    }
    // Every record the collector took (answered 2xx), in arrival order, duplicates kept.
    static std::vector<nlohmann::json> Taken(const std::vector<Request>& pRequests,
                                             const std::vector<int>& pStatuses) {
        std::vector<nlohmann::json> out;
        // Status i belongs to request i, which holds because the collector notes one status per
        // request. A request without a status yet is left out. Dividing by 100 keeps 200 (2) and
        // rejects 429 (4) and the 0 noted for a request left unanswered.
        for (size_t i = 0; i < pRequests.size() && i < pStatuses.size(); ++i)
            if (pStatuses[i] / 100 == 2) {
                const nlohmann::json batch = nlohmann::json::parse(pRequests[i].Body);
                for (const auto& r : batch.at("events")) out.push_back(r);
            }
        return out;
    }
    // Both sides are compared as parsed JSON, so the order of keys within a record does not
    // matter, but the order of the records does.
    static std::vector<nlohmann::json> Written() {
        std::vector<nlohmann::json> out;
        for (const auto& r : AnalyticsLog::Records()) out.push_back(nlohmann::json::parse(r.Line));
        return out;
    }
    // A collector that answers from a script, then 200; it notes each status it gave.
    struct Collector {
        std::vector<Response> Script;
        std::vector<int> Statuses;
        // The handler keeps a pointer to this collector, so the collector must outlive the server.
        // The tests declare it first, which makes it the last to be destroyed.
        LoopbackHttpServer::Handler Handler() {
            return [this](const Request&) {
                Response r;
                // The number of statuses given so far is the index of the current request, so the
                // script is used up one answer at a time.
                if (Statuses.size() < Script.size()) r = Script[Statuses.size()];
                // A hang or a closed connection gives the client no answer. It is noted as 0 even
                // when the scripted response carries 200, so Taken does not count its events as
                // accepted.
                Statuses.push_back(r.Hang || r.CloseOnly ? 0 : r.Status);
                return r;
            };
        }
    };
    // Runs frames until pDone holds, for a bound that only keeps a broken build from hanging: the
    // worker's pace is the machine's, and a loaded one runs an instrumented build slowly.
    template <typename F>
    static void RunFramesUntil(F&& pDone) {
        // Giving up is silent: the loop just ends, so the caller has to check its condition again
        // afterwards.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pDone() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            RunFrames(1);
        }
    }
    // Counts different sequence numbers, so a batch that arrives twice does not end the wait
    // early. Duplicates still show when the test compares Taken with Written.
    bool WaitDelivered(LoopbackHttpServer& pServer, Collector& pCollector, size_t pCount) {
        return pServer.WaitFor([&](const std::vector<Request>& pAll) {
            std::set<std::int64_t> seqs;
            for (const auto& r : Taken(pAll, pCollector.Statuses)) seqs.insert(r["seq"].get<std::int64_t>());
            return seqs.size() >= pCount;
        });
    }
    std::int64_t OutboxRows() const {
        sqlite3* db = nullptr;
        // Stays -1 when the file cannot be opened or counted, which a test can tell from 0, an
        // empty outbox. Opening read-only keeps the check from creating the file it asks about.
        std::int64_t n = -1;
        if (sqlite3_open_v2((fs::path(mDir) / platform::EventOutbox::FILE_NAME).c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM outbox", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        // Runs after a failed open too, since SQLite usually hands out a handle even then, and
        // closing null does nothing.
        sqlite3_close(db);
        return n;
    }
    std::string mDir;
};

TEST_F(NetworkServicesTest, EveryRecordArrivesOnceInOrderInBoundedBatchesAsWritten) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    NetworkServices::Start(Options(server.Url("/events")));
    // Large enough records that the byte limit, not only the count, cuts batches.
    for (int i = 0; i < 260; ++i)
        AnalyticsLog::Append("event", "ad_button_show", {{"ad_position", std::string(800, 'a' + i % 26)}});
    RunFrames(2);
    ASSERT_TRUE(WaitDelivered(server, collector, 260));
    const auto requests = server.Received();
    for (const Request& r : requests) {
        EXPECT_EQ(r.Method, "POST");
        EXPECT_EQ(r.Path, "/events");
        EXPECT_EQ(r.Headers.at("authorization"), "Bearer tok-123");
        EXPECT_EQ(r.Headers.at("content-type"), "application/json");
        // A record carries more than 800 bytes, so 100 of them would pass 80,000. At most 81 fit
        // in 65,536 bytes, and the 260 records need at least four requests.
        EXPECT_LE(r.Body.size(), 64u * 1024u);
        EXPECT_LE(nlohmann::json::parse(r.Body)["events"].size(), 100u);
    }
    // One comparison covers content, order, loss and repeats, because Taken keeps duplicates.
    EXPECT_EQ(Taken(requests, collector.Statuses), Written());
    NetworkServices::Stop();
    EXPECT_EQ(NetworkServices::Stats().Delivered, 260);
    EXPECT_EQ(OutboxRows(), 0);
}

TEST_F(NetworkServicesTest, CollectorAnswersAreRetriedOrDroppedByKind) {
    struct Case {
        const char* Name;
        Response First;
        bool Retried;  // the first batch comes again
        double Timeout = 5.0;
    };
    // The two flags at the end are Hang and CloseOnly, in that order.
    Response retryAfter{429, {{"Retry-After", "1"}}, "", false, false};
    // The body is 2 MiB, but the status has already settled the matter: the batch was accepted and
    // must not be sent again.
    Response bigOk{200, {}, std::string(2 * 1024 * 1024, 'x'), false, false};
    const Case cases[] = {
        {"500 then 200", Response{500, {}, "oops", false, false}, true},
        {"429 with Retry-After", retryAfter, true},
        {"connection closed unanswered", Response{200, {}, "", false, true}, true},
        {"no answer within the timeout", Response{200, {}, "", true, false}, true, 0.3},
        {"200 with a body far over the cap", bigOk, false},
        {"400 refused for good", Response{400, {}, "bad", false, false}, false},
    };
    // The log is not reset between cases, so the numbering runs on, five events per case.
    int from = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        eng::Log::ClearCaptured();
        Collector collector;
        collector.Script = {c.First};
        LoopbackHttpServer server(collector.Handler());
        auto options = Options(server.Url("/events"));
        options.RequestTimeoutSeconds = c.Timeout;
        NetworkServices::Start(options);
        Events(3, from);
        RunFrames(1);
        // The two later events are held until the first request is in, so the first batch contains
        // exactly the first three. The expected warning about a batch of 3 depends on it.
        ASSERT_TRUE(server.WaitFor([](const auto& pAll) { return !pAll.empty(); }));
        const auto firstAt = std::chrono::steady_clock::now();
        Events(2, from + 3);
        RunFrames(1);
        const bool refused = c.First.Status == 400;
        // After a refusal the first three events never count as taken, so just the two later ones
        // can arrive. In the other cases all five do.
        ASSERT_TRUE(WaitDelivered(server, collector, refused ? 2 : 5));
        const auto secondAt = std::chrono::steady_clock::now();
        NetworkServices::Stop();
        const auto requests = server.Received();
        const auto taken = Taken(requests, collector.Statuses);
        auto written = Written();
        // Cuts the log down to this case's five records. In the third case 15 have been written
        // and the first 10 go. For a refusal the three refused ones are removed as well.
        written.erase(written.begin(), written.end() - 5);
        if (refused) written.erase(written.begin(), written.begin() + 3);
        EXPECT_EQ(taken, written);
        const auto firstBatch = nlohmann::json::parse(requests[0].Body)["events"];
        // Looks at the first event alone, because a repeated batch may have grown by the two
        // events that came meanwhile.
        const bool again = requests.size() > 1 && nlohmann::json::parse(requests[1].Body)["events"][0] == firstBatch[0];
        EXPECT_EQ(again, c.Retried);
        EXPECT_EQ(Warnings("refused a batch of 3 events for good (HTTP 400)"), refused ? 1 : 0);
        EXPECT_EQ(Warnings("no answer in time"), c.First.Hang ? 1 : 0);
        if (c.First.Status == 429) {
            // The back-off is capped at 0.1 s here, so a wait this long can come only from the
            // Retry-After header. The bound is a little under 1 s because the clock starts after
            // the server has already seen the request.
            EXPECT_GE(std::chrono::duration<double>(secondAt - firstAt).count(), 0.9);
        }
        // Accepted and refused events alike must have left the outbox.
        EXPECT_EQ(OutboxRows(), 0);
        from += 5;
    }
}

TEST_F(NetworkServicesTest, RetryAfterZeroStillBacksOff) {
    LoopbackHttpServer server([](const Request&) { return Response{429, {{"Retry-After", "0"}}, "", false, false}; });
    auto options = Options(server.Url("/events"));
    options.BackoffBaseSeconds = 0.2;
    options.BackoffMaxSeconds = 0.2;  // every wait is 0.1 to 0.2 s
    NetworkServices::Start(options);
    Events(1);
    RunFrames(1);
    ASSERT_TRUE(server.WaitFor([](const auto& pAll) { return !pAll.empty(); }));
    // Half a second with waits of at least 0.1 s allows the first request and about five more, so
    // the bound of 7 leaves one to spare.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A busy loop would have asked hundreds of times by now.
    EXPECT_LE(server.Count(), 7u);
    EXPECT_EQ(NetworkServices::Stats().Delivered, 0);
}

TEST_F(NetworkServicesTest, ADownCollectorLosesNothingAndGetsEverythingInOrderOnceUp) {
    // The port is chosen before anything listens on it, so that the same address can fail first
    // and work later.
    const int port = LoopbackHttpServer::FreePort();
    NetworkServices::Start(Options("http://127.0.0.1:" + std::to_string(port) + "/events"));
    Events(30);
    // At least 200 ms pass here while waits are capped at 0.1 s, which leaves time for more than
    // one attempt. Without that, the check for a single warning would prove little.
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(NetworkServices::Stats().Delivered, 0);
    EXPECT_EQ(Warnings("the collector cannot be reached (no connection"), 1);  // once, not per attempt
    Collector collector;
    LoopbackHttpServer server(collector.Handler(), port);
    // Something else may have taken the port in the meantime. This check tells that apart from a
    // failed delivery.
    ASSERT_TRUE(server.Listening());
    // These events are appended when the server is already up, yet they must arrive behind the 30
    // that were waiting.
    Events(30, 30);
    RunFrames(1);
    ASSERT_TRUE(WaitDelivered(server, collector, 60));
    EXPECT_EQ(Taken(server.Received(), collector.Statuses), Written());
}

TEST_F(NetworkServicesTest, ATlsFailureKeepsTheEventsForTheNextLaunch) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    // A plain-HTTP peer behind an https address: the handshake fails.
    NetworkServices::Start(Options("https://127.0.0.1:" + std::to_string(server.Port()) + "/events"));
    Events(5);
    RunFrames(1);
    // Waits for the warning itself, as the time a handshake takes to fail is not fixed.
    RunFramesUntil([] { return Warnings("a TLS failure") > 0; });
    EXPECT_EQ(Warnings("a TLS failure"), 1);
    NetworkServices::Stop();
    EXPECT_EQ(OutboxRows(), 5);

    NetworkServices::Start(Options(server.Url("/events")));  // the next launch, on a working address
    ASSERT_TRUE(WaitDelivered(server, collector, 5));
    // No event was appended after the restart, so these five came out of the outbox file.
    EXPECT_EQ(Taken(server.Received(), collector.Statuses), Written());
}

TEST_F(NetworkServicesTest, AHangingCollectorHoldsNoFrameAndTheExitFlushKeepsToItsBudget) {
    Collector collector;
    collector.Script = {Response{200, {}, "", true, false}};
    LoopbackHttpServer server(collector.Handler());
    auto options = Options(server.Url("/events"));
    options.RequestTimeoutSeconds = 60.0;  // only the exit budget ends this wait
    NetworkServices::Start(options);
    Events(1);
    RunFrames(1);
    // The loop below means something only once the worker is really stuck, so the test waits until
    // the server holds the request.
    ASSERT_TRUE(server.WaitFor([&](const auto&) { return server.Hanging() == 1; }));
    double longest = 0.0;
    for (int i = 0; i < 120; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Events(1, 1 + i);
        RunFrames(1);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Every frame ended while the worker still waited on the collector.
    EXPECT_EQ(server.Hanging(), 1);
    // Still the first request: the 120 later events have not opened a second one beside it.
    EXPECT_EQ(server.Count(), 1u);
    // The longest frame is recorded but not checked against a limit, because it depends on the
    // machine's load.
    RecordProperty("longest_frame_ms", std::to_string(longest * 1000.0));
    // Records that came meanwhile are already in the outbox, not only in memory.
    RunFramesUntil([] { return NetworkServices::Stats().Stored >= 121; });
    EXPECT_EQ(NetworkServices::Stats().Stored, 121);
    NetworkServices::Stop();  // the collector still hangs: the exit budget ends the wait
    // One event before the loop and 120 in it. The one in the unanswered request counts too, since
    // a row may go only after the collector has answered.
    EXPECT_EQ(OutboxRows(), 121);
    EXPECT_EQ(NetworkServices::Stats().Delivered, 0);
}

TEST_F(NetworkServicesTest, AFullOutboxDropsTheOldestWithOneWarningAndSendsTheRest) {
    auto options = Options("http://127.0.0.1:9/events");
    // Being offline keeps events in the outbox without any attempt to send them, so the cap alone
    // decides which rows remain.
    options.Offline = true;
    options.MaxOutboxEvents = 50;
    NetworkServices::Start(options);
    for (int i = 0; i < 8; ++i) {
        Events(10, 10 * i);
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    NetworkServices::Stop();
    EXPECT_EQ(OutboxRows(), 50);
    // Eight rounds of ten make 80 events, and with room for 50 the first 30 are dropped.
    EXPECT_EQ(NetworkServices::Stats().Overflowed, 30);
    EXPECT_EQ(Warnings("[AnalyticsSender] the outbox was full: the 30 oldest events were dropped"), 1);
    // The check above wants the full total in the warning. This one makes sure that no other
    // warning reported a part of it.
    EXPECT_EQ(Warnings("outbox was full"), 1);

    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    NetworkServices::Start(Options(server.Url("/events")));
    ASSERT_TRUE(WaitDelivered(server, collector, 50));
    auto written = Written();
    // The oldest go first, so the records with stage_level 30 to 79 are left, still in order.
    written.erase(written.begin(), written.begin() + 30);
    EXPECT_EQ(Taken(server.Received(), collector.Statuses), written);
}

TEST_F(NetworkServicesTest, AsShippedNothingStartsAndNoOutboxIsMade) {
    // Reads the settings from the source tree, so an address entered there by mistake makes this
    // test fail.
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    platform::Settings::Reload();
    const platform::NetworkOptions shipped = NetworkServices::OptionsFromSettings();
    EXPECT_EQ(shipped.AnalyticsEndpoint, "");
    EXPECT_EQ(shipped.RemoteConfigUrl, "");
    NetworkServices::Start(shipped);
    EXPECT_FALSE(NetworkServices::IsRunning());
    Events(5);
    RunFrames(3);
    // The log works without the services: the events are kept in memory although no outbox file
    // appears.
    EXPECT_EQ(AnalyticsLog::Records().size(), 5u);
    EXPECT_FALSE(fs::exists(fs::path(mDir) / platform::EventOutbox::FILE_NAME));
}

TEST_F(NetworkServicesTest, AddressesThatAreNotWebAddressesAreIgnoredWithoutBeingEchoed) {
    const std::string assets = TempDir();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before Reload reads it.
    std::ofstream(fs::path(assets) / "settings.json")
        << R"({"AnalyticsEndpoint": "file:///home/u/secret-path", "RemoteConfigUrl": "ftp://u:pw@host/c",
              "AnalyticsToken": "tok-sekrit"})";
    eng::Resources::SetAssetDirectory(assets);
    platform::Settings::Reload();
    EXPECT_EQ(platform::Settings::Get().AnalyticsEndpoint, "");
    EXPECT_EQ(platform::Settings::Get().RemoteConfigUrl, "");
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "\"AnalyticsEndpoint\" must be an http or https"));
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "\"RemoteConfigUrl\" must be an http or https"));
    // Pieces of the path, the login and the token, none of which may appear in a captured line.
    // The warnings name the setting and not its value.
    for (const char* secret : {"secret-path", "pw@host", "tok-sekrit"}) EXPECT_FALSE(eng::Log::CapturedContains(secret));
    // The asset folder and the settings outlive this test, so the usual ones are put back. The
    // checks above are EXPECTs, so this runs even when one of them fails.
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    platform::Settings::Reload();
}

// A bearer token is a secret: it only goes where nobody between can read it.
TEST_F(NetworkServicesTest, ATokenIsNeverSentInClearOffTheMachine) {
    const struct {
        const char* Url;
        bool Private;
    } cases[] = {
        {"https://collector.example.com/events", true},
        {"HTTPS://collector.example.com/events", true},
        {"http://127.0.0.1:8080/events", true},
        {"http://127.3.4.5/events", true},
        {"http://localhost/events", true},
        {"http://[::1]:8080/events", true},
        {"http://collector.example.com/events", false},
        {"http://127.example.com/events", false},
        {"http://10.0.0.7/events", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::HttpClient::IsPrivateChannel(c.Url), c.Private) << c.Url;

    // Opening the outbox is all Open does: no request is made either way.
    platform::HttpClient http;
    std::vector<std::string> lines;
    auto options = Options("http://collector.example.com/events");
    // The delivery is built directly, without the services, so that its log lines land in this
    // vector.
    platform::AnalyticsDelivery clear(options, http, [&](eng::LogLevel, std::string pText) { lines.push_back(pText); });
    EXPECT_FALSE(clear.Open());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("in clear over plain http"), std::string::npos);
    EXPECT_EQ(lines[0].find("tok-123"), std::string::npos);
    EXPECT_EQ(lines[0].find("collector.example.com"), std::string::npos);
    // The refusal must come before the outbox is created, so no file is left behind.
    EXPECT_FALSE(fs::exists(fs::path(mDir) / platform::EventOutbox::FILE_NAME));

    options.AnalyticsToken.clear();  // no secret to protect: plain http is the studio's choice
    platform::AnalyticsDelivery tokenless(options, http, [](eng::LogLevel, std::string) {});
    // The address is the same as before, so the refusal above was due to the token.
    EXPECT_TRUE(tokenless.Open());
}

}  // namespace
