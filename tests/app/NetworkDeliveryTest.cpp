#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"

extern char** environ;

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
    void UseCollector(const std::string& pUrl) {
        std::ifstream in(mDir + "/assets/settings.json");
        nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in);
        settings["AnalyticsEndpoint"] = pUrl;
        std::ofstream(mDir + "/assets/settings.json") << settings.dump(2);
    }
    pid_t Launch(const std::vector<std::string>& pArgs) {
        std::vector<std::string> args = {GL_APP_BINARY, "--headless", "--assets", mDir + "/assets", "--data-dir",
                                         mDir + "/data", "--seed", "3"};
        args.insert(args.end(), pArgs.begin(), pArgs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, GL_APP_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int Wait(pid_t pPid) {
        int status = 0;
        if (pPid <= 0 || waitpid(pPid, &status, 0) != pPid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Run(const std::vector<std::string>& pArgs) { return Wait(Launch(pArgs)); }

    std::vector<nlohmann::json> Written() const {
        std::ifstream in(mDir + "/data/analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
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
    ASSERT_TRUE(up);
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
    for (int i = 0; i < 1000 && Outbox().size() < 40; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGKILL);
    Wait(pid);
    const auto kept = Outbox();
    ASSERT_GE(kept.size(), 40u);

    collector.Rule = [](const nlohmann::json&) { return Response{}; };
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

}  // namespace
