#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/ChildProcess.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;
using Request = LoopbackHttpServer::Request;
using Response = LoopbackHttpServer::Response;

// The whole game against a loopback collector: the settings of a copied assets folder name it.
class NetworkDeliveryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mDir = TempDir();
        fs::copy(GL_SOURCE_ASSETS, mDir + "/assets", fs::copy_options::recursive);
    }
    void UseCollector(const std::string& pUrl, const std::string& pConfigUrl = "") {
        std::ifstream in(mDir + "/assets/settings.json");
        nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in);
        settings["AnalyticsEndpoint"] = pUrl;
        settings["RemoteConfigUrl"] = pConfigUrl;
        std::ofstream(mDir + "/assets/settings.json") << settings.dump(2);
    }
    pid_t Launch(const std::vector<std::string>& pArgs, const std::string& pStdout = "/dev/null") {
        std::vector<std::string> args = {GL_APP_BINARY, "--headless", "--assets", mDir + "/assets", "--data-dir",
                                         mDir + "/data"};
        if (std::find(pArgs.begin(), pArgs.end(), "--seed") == pArgs.end()) args.insert(args.end(), {"--seed", "3"});
        args.insert(args.end(), pArgs.begin(), pArgs.end());
        return testsupport::StartProcess(std::move(args), pStdout);
    }
    static int Wait(pid_t pPid) { return testsupport::WaitForExit(pPid); }
    int Run(const std::vector<std::string>& pArgs) { return Wait(Launch(pArgs)); }

    std::vector<nlohmann::json> Written() const {
        std::ifstream in(mDir + "/data/analytics.jsonl");
        std::vector<nlohmann::json> out;
        // Whole lines only: a running game may be in the middle of one.
        for (std::string l; std::getline(in, l);)
            if (!in.eof()) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // The records in the outbox file now, oldest first; empty when it cannot be read.
    std::vector<nlohmann::json> Outbox() const {
        std::vector<nlohmann::json> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((mDir + "/data/outbox.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT record FROM outbox ORDER BY id", -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.push_back(nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    std::string mDir;
};

// Answers by a rule over the batch; keeps, in arrival order, every record it answered 2xx to.
struct Collector {
    std::mutex Mutex;
    std::function<Response(const nlohmann::json&)> Rule = [](const nlohmann::json&) { return Response{}; };
    std::vector<nlohmann::json> Taken;
    int Duplicates = 0;
    std::map<std::pair<std::string, std::int64_t>, int> Seen;
    LoopbackHttpServer::Handler Handler() {
        return [this](const Request& pRequest) {
            std::lock_guard lock(Mutex);
            const nlohmann::json batch = nlohmann::json::parse(pRequest.Body, nullptr, false);
            if (batch.is_discarded() || !batch.contains("events")) return Response{400, {}, "", false, false};
            Response r = Rule(batch);
            if (r.Status / 100 == 2 && !r.CloseOnly)
                for (const auto& e : batch["events"]) {
                    Duplicates += Seen[{e["install_id"], e["seq"]}]++ > 0;
                    Taken.push_back(e);
                }
            return r;
        };
    }
    std::vector<nlohmann::json> Unique() {
        std::lock_guard lock(Mutex);
        std::vector<nlohmann::json> out;
        std::map<std::pair<std::string, std::int64_t>, bool> kept;
        for (const auto& e : Taken)
            if (!kept[{e["install_id"], e["seq"]}]) {
                kept[{e["install_id"], e["seq"]}] = true;
                out.push_back(e);
            }
        return out;
    }
};

TEST_F(NetworkDeliveryTest, ATwoLevelGameDeliversEveryEventAsItsLogHasIt) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"));
    ASSERT_EQ(Run({"--bot", "greedy", "--levels", "2", "--max-sim-seconds", "600"}), 0);
    const auto written = Written();
    ASSERT_GT(written.size(), 6u);
    EXPECT_EQ(collector.Unique(), written);
    EXPECT_EQ(collector.Duplicates, 0);
    for (const auto& e : written) {
        EXPECT_EQ(e["install_id"], written[0]["install_id"]);
        EXPECT_TRUE(e["seq"].is_number_integer());
    }
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(NetworkDeliveryTest, ACollectorDownForTheFirstLevelAndUpForTheSecondLosesNothing) {
    Collector collector;
    bool up = false;
    collector.Rule = [&up](const nlohmann::json& pBatch) {
        for (const auto& e : pBatch["events"])
            up = up || (e["name"] == "stage_start" && e["params"]["stage_level"] != "1");
        Response r;
        r.CloseOnly = !up;
        return r;
    };
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"));
    ASSERT_EQ(Run({"--bot", "greedy", "--levels", "2", "--max-sim-seconds", "600"}), 0);
    const auto written = Written();
    {
        std::lock_guard lock(collector.Mutex);  // the rule ran on the server's threads
        ASSERT_TRUE(up);
    }
    EXPECT_EQ(collector.Unique(), written);  // every event, in the order written
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(NetworkDeliveryTest, EveryEventInTheOutboxOfAKilledRunArrivesOnTheNextLaunch) {
    Collector collector;
    collector.Rule = [](const nlohmann::json&) { return Response{503, {}, "", false, false}; };
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"));
    const pid_t pid = Launch({"--bot", "greedy", "--levels", "200", "--max-sim-seconds", "20000"});
    ASSERT_GT(pid, 0);
    // Killed in the middle of its run whatever its pace: an instrumented build plays several times slower.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (Outbox().size() < 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGKILL);
    Wait(pid);
    const auto kept = Outbox();
    ASSERT_GE(kept.size(), 40u);

    {
        std::lock_guard lock(collector.Mutex);
        collector.Rule = [](const nlohmann::json&) { return Response{}; };
    }
    ASSERT_EQ(Run({"--max-sim-seconds", "1"}), 0);
    std::map<std::int64_t, nlohmann::json> bySeq;
    for (const auto& e : collector.Unique()) bySeq[e["seq"].get<std::int64_t>()] = e;
    for (const auto& e : kept) {
        auto it = bySeq.find(e["seq"].get<std::int64_t>());
        ASSERT_NE(it, bySeq.end()) << e;
        EXPECT_EQ(it->second, e);
    }
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(NetworkDeliveryTest, AnOfflineRunNeitherSendsNorFetchesAndItsEventsGoOnTheNextLaunch) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"), server.Url("/v1/config"));
    ASSERT_EQ(Run({"--offline", "--bot", "greedy", "--levels", "2", "--max-sim-seconds", "600"}), 0);
    EXPECT_EQ(server.Count(), 0u);
    EXPECT_FALSE(fs::exists(mDir + "/data/remote_config.json"));
    const auto written = Written();
    ASSERT_GT(written.size(), 6u);
    EXPECT_EQ(Outbox(), written);

    ASSERT_EQ(Run({"--max-sim-seconds", "1"}), 0);
    auto delivered = collector.Unique();
    ASSERT_GE(delivered.size(), written.size());
    delivered.resize(written.size());
    EXPECT_EQ(delivered, written);
    EXPECT_TRUE(Outbox().empty());
}

// FIFOs where the configuration's ETag is read and its cache written: the start waited in open()
// for the ETag, and the worker (and with it the shutdown) for the cache. Neither hangs now; the
// fetched configuration is not kept, with a warning, and the cached one stays.
TEST_F(NetworkDeliveryTest, FifosBesideTheCachedConfigurationHangNothing) {
    LoopbackHttpServer server([](const Request& pRequest) {
        Response r;
        if (pRequest.Path.find("config") != std::string::npos) r.Body = R"({"IV1_PerM":"9"})";
        return r;
    });
    UseCollector(server.Url("/v1/events"), server.Url("/v1/config"));
    fs::create_directories(mDir + "/data");
    std::ofstream(mDir + "/data/remote_config.json") << R"({"IV1_PerM":"4"})";
    for (const char* name : {"/data/remote_config.etag", "/data/remote_config.json.tmp"})
        ASSERT_EQ(::mkfifo((mDir + name).c_str(), 0644), 0) << name;
    const pid_t pid = Launch({"--bot", "greedy", "--levels", "100000", "--log", mDir + "/run.log"});
    ASSERT_GT(pid, 0);
    auto logged = [&] {
        std::ifstream log(mDir + "/run.log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return text.find("W [RemoteConfig] cannot write " + mDir + "/data/remote_config.json") != std::string::npos;
    };
    // The fetched answer is refused its cache file; then the run stops the normal way, whose
    // shutdown waits for the worker. The bounds only keep a broken build from hanging the test run.
    int status = 0;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!logged() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(logged());
    ::kill(pid, SIGTERM);
    giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the game hangs";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
    std::ifstream cached(mDir + "/data/remote_config.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>()),
              R"({"IV1_PerM":"4"})");
}

TEST_F(NetworkDeliveryTest, AReplayNeitherSendsNorFetches) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"), server.Url("/v1/config"));
    // A run the game-time limit stops keeps its replay beside its log.
    ASSERT_EQ(Run({"--bot", "greedy", "--levels", "3", "--max-sim-seconds", "30", "--log", mDir + "/run.log"}), 3);
    ASSERT_TRUE(fs::exists(mDir + "/run.log.replay"));
    const size_t asked = server.Count();
    EXPECT_GT(asked, 0u);
    EXPECT_EQ(Run({"--replay", mDir + "/run.log.replay"}), 3);
    EXPECT_EQ(server.Count(), asked);
}

// A sweep's bots play in scratch folders: their events are no player's, and a configuration
// fetched halfway would change the pacing of the levels it compares. Its first levels are enough
// (a whole sweep takes minutes in an instrumented build): a worker fetches at once at start-up and
// sends each level's events as they come.
TEST_F(NetworkDeliveryTest, ABalanceSweepNeitherSendsNorFetches) {
    Collector collector;
    LoopbackHttpServer server(collector.Handler());
    UseCollector(server.Url("/v1/events"), server.Url("/v1/config"));
    const std::string table = mDir + "/table.txt";
    const pid_t pid = Launch({"--balance", "1", "--jobs", "1"}, table);
    ASSERT_GT(pid, 0);
    auto rows = [&] {
        std::ifstream in(table);
        int n = 0;
        for (std::string l; std::getline(in, l);) n += !in.eof();
        return n;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (rows() < 4 && std::chrono::steady_clock::now() < deadline)  // the header and three levels
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_GE(rows(), 4);
    EXPECT_EQ(server.Count(), 0u);
    EXPECT_FALSE(fs::exists(mDir + "/data/outbox.sqlite3"));
}

// Many launches against a collector that fails in every way it may, one launch killed mid-run:
// nothing a run wrote to its outbox is lost, first arrivals keep the order of the log, and the
// collector's duplicates are exactly what it took without the game hearing of it.
// GL_NETWORK_SOAK_LAUNCHES makes it a longer soak; its figures go to the test's properties.
TEST_F(NetworkDeliveryTest, AFlakyCollectorAcrossLaunchesAndAKillLosesNothingWrittenToTheOutbox) {
    int launches = 4;
    if (const char* n = std::getenv("GL_NETWORK_SOAK_LAUNCHES"); n && std::atoi(n) > 2) launches = std::atoi(n);
    const int killed = launches / 2;

    struct Flaky {
        std::mutex Mutex;
        std::minstd_rand Draw{21};
        bool Healthy = false;
        std::vector<nlohmann::json> Taken;  // every record the collector kept, duplicates too
        std::map<std::string, int> Answers;
        size_t UnheardRecords = 0;  // records of batches kept whose answer the game never got
    } flaky;
    LoopbackHttpServer server([&flaky](const Request& pRequest) {
        std::lock_guard lock(flaky.Mutex);
        const nlohmann::json batch = nlohmann::json::parse(pRequest.Body, nullptr, false);
        if (batch.is_discarded() || !batch.contains("events")) return Response{400, {}, "", false, false};
        const double r = flaky.Healthy ? 1.0 : std::uniform_real_distribution<double>(0.0, 1.0)(flaky.Draw);
        const size_t records = batch["events"].size();
        Response answer;
        bool take = true;
        std::string kind = "200";
        if (r < 0.15) {
            answer = {500, {}, "busy", false, false};
            take = false;
            kind = "500";
        } else if (r < 0.25) {
            answer = {429, {{"Retry-After", "0"}}, "", false, false};
            take = false;
            kind = "429";
        } else if (r < 0.31) {
            answer.CloseOnly = true;
            take = false;
            kind = "closed";
        } else if (r < 0.37) {
            answer.CloseOnly = true;  // kept, then the answer is lost: the game must send it again
            kind = "kept, closed";
            flaky.UnheardRecords += records;
        } else if (r < 0.38) {
            answer.Hang = true;
            take = false;
            kind = "hung";
        } else if (r < 0.45) {
            answer.Body = std::string(256 * 1024, 'x');
            kind = "200, long body";
        }
        ++flaky.Answers[kind];
        if (take)
            for (const auto& e : batch["events"]) flaky.Taken.push_back(e);
        return answer;
    }, 0, LoopbackHttpServer::DEFAULT_LIFETIME + std::chrono::seconds(10 * launches));
    UseCollector(server.Url("/v1/events"));

    std::set<std::string> killedSessions;
    std::vector<nlohmann::json> inOutboxAtKill;
    for (int i = 0; i < launches; ++i) {
        const std::string seed = std::to_string(10 + i);
        const std::string bot = i % 2 ? "random" : "greedy";
        if (i != killed) {
            // A level the time limit stops (exit 3) ends the run as normally as far as delivery goes.
            const int code = Run({"--seed", seed, "--bot", bot, "--levels", "3", "--max-sim-seconds", "900"});
            ASSERT_TRUE(code == 0 || code == 3) << "launch " << i << " exit " << code;
            continue;
        }
        const size_t before = Written().size();
        const pid_t pid = Launch({"--seed", seed, "--bot", bot, "--levels", "500", "--max-sim-seconds", "90000"});
        ASSERT_GT(pid, 0);
        for (int t = 0; t < 1000 && Written().size() < before + 200; ++t)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(pid, SIGKILL);
        Wait(pid);
        const auto written = Written();
        for (size_t k = before; k < written.size(); ++k) killedSessions.insert(written[k]["session_id"]);
        inOutboxAtKill = Outbox();
    }
    {
        std::lock_guard lock(flaky.Mutex);
        flaky.Healthy = true;
    }
    server.Release();
    ASSERT_EQ(Run({"--max-sim-seconds", "1"}), 0);  // a last, quiet launch sends what is left
    EXPECT_TRUE(Outbox().empty());

    std::lock_guard lock(flaky.Mutex);
    std::map<std::int64_t, nlohmann::json> delivered;
    std::vector<std::int64_t> firstArrivals;
    for (const auto& e : flaky.Taken)
        if (delivered.emplace(e["seq"].get<std::int64_t>(), e).second) firstArrivals.push_back(e["seq"]);
    EXPECT_TRUE(std::is_sorted(firstArrivals.begin(), firstArrivals.end()));
    const auto written = Written();
    int lostWithTheKill = 0;
    for (const auto& e : written) {
        auto it = delivered.find(e["seq"].get<std::int64_t>());
        if (it != delivered.end()) {
            EXPECT_EQ(it->second, e);
        } else {
            // Only a killed run may lose records: those it had not yet handed to its outbox.
            EXPECT_TRUE(killedSessions.count(e["session_id"])) << e;
            ++lostWithTheKill;
        }
    }
    for (const auto& e : inOutboxAtKill) EXPECT_TRUE(delivered.count(e["seq"].get<std::int64_t>())) << e;
    EXPECT_EQ(delivered.size() + static_cast<size_t>(lostWithTheKill), written.size());
    // Every unheard batch comes again; beyond those, only a batch taken as a run was killed or as
    // its exit budget ran out may.
    const size_t duplicates = flaky.Taken.size() - delivered.size();
    EXPECT_GE(duplicates, flaky.UnheardRecords);
    EXPECT_LE(duplicates, flaky.UnheardRecords + 100u * static_cast<size_t>(launches + 1));

    RecordProperty("launches", launches + 1);
    RecordProperty("events_produced", static_cast<int>(written.size()));
    RecordProperty("events_delivered", static_cast<int>(delivered.size()));
    RecordProperty("duplicates_seen", static_cast<int>(duplicates));
    RecordProperty("lost_with_the_kill", lostWithTheKill);
    RecordProperty("in_outbox_at_kill", static_cast<int>(inOutboxAtKill.size()));
    RecordProperty("unheard_records", static_cast<int>(flaky.UnheardRecords));
    std::string answers;
    for (const auto& [kind, n] : flaky.Answers) answers += kind + "=" + std::to_string(n) + " ";
    RecordProperty("answers", answers);
}

}  // namespace
