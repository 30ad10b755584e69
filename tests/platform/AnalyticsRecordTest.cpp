/*
 * Checks the analytics records written to analytics.jsonl, one JSON object per line, and the ids,
 * sequence numbers and UTC stamps they carry. Sequence numbers are reserved in blocks through
 * Preferences, so the tests open that store on a temporary folder, or use it in memory, and
 * imitate a killed process by closing and reopening it. Log, store and data folder are static
 * state, which SetUp and TearDown put back.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "platform/AnalyticsIdentity.h"
#include "platform/AnalyticsLog.h"
#include "platform/UtcTimestamp.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsIdentity;
using platform::AnalyticsLog;

class AnalyticsRecordTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Device::SetDataDirectory("");
        AnalyticsLog::Reset();
    }
    void TearDown() override {
        eng::Preferences::Close();
        eng::Device::SetDataDirectory("");
        AnalyticsLog::Reset();
        EngineTest::TearDown();
    }
    static std::vector<nlohmann::json> FileRecords(const std::string& pDir) {
        std::ifstream in(fs::path(pDir) / "analytics.jsonl");
        std::vector<nlohmann::json> out;
        // Each line is parsed by itself, so a half-written line throws and fails the test.
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // A new process on the same data folder: the store is closed without a final save.
    static void Relaunch(const std::string& pDir) {
        eng::Preferences::Close();
        // Memory is cleared before the store is opened again, so that only what reached the disk
        // can come back.
        eng::Preferences::ResetMemory();
        AnalyticsLog::Reset();
        ASSERT_TRUE(eng::Preferences::Open(pDir));
    }
};

TEST_F(AnalyticsRecordTest, EveryRecordCarriesStampIdsAndARisingSequenceThatSurvivesARelaunch) {
    const std::string dir = TempDir();
    ASSERT_TRUE(eng::Preferences::Open(dir));
    eng::Device::SetDataDirectory(dir);
    RunSeconds(0.5);
    AnalyticsLog::Append("event", "stage_start", {{"stage_level", "1"}});
    AnalyticsLog::Append("attribution", "next_day_login");
    // Killed here: nothing but what the records themselves saved reaches the next launch.
    Relaunch(dir);
    AnalyticsLog::Append("event", "stage_time", {{"stage_level", "1"}, {"time_long", "9"}});

    const auto records = FileRecords(dir);
    ASSERT_EQ(records.size(), 3u);
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    // The fixed 4 and the [89ab] are the version and variant digits of a random (version 4) UUID.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::vector<std::string> keys;
    for (auto it = records[0].begin(); it != records[0].end(); ++it) keys.push_back(it.key());
    // nlohmann::json iterates an object in key order, so this list is alphabetical and says
    // nothing about the order in the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"install_id", "name", "params", "seq", "service", "session_id", "t", "ts"}));
    for (const auto& r : records) {
        EXPECT_TRUE(std::regex_match(r["ts"].get<std::string>(), stamp)) << r;
        EXPECT_TRUE(std::regex_match(r["install_id"].get<std::string>(), uuid)) << r;
        EXPECT_EQ(r["install_id"], records[0]["install_id"]);  // one install across launches
        EXPECT_EQ(r["session_id"], records[0]["session_id"]);  // one process here
        EXPECT_NE(r["session_id"], r["install_id"]);
    }
    EXPECT_NEAR(records[0]["t"].get<double>(), 0.5, 0.02);
    EXPECT_EQ(records[0]["seq"], 1);
    EXPECT_EQ(records[1]["seq"], 2);
    // The relaunch skips the rest of the reserved block rather than reuse a number.
    EXPECT_GT(records[2]["seq"].get<std::int64_t>(), 2);
    EXPECT_EQ(records[2]["params"], (nlohmann::json{{"stage_level", "1"}, {"time_long", "9"}}));
    // The copy kept in memory is the line written.
    EXPECT_EQ(nlohmann::json::parse(AnalyticsLog::Records().back().Line), records[2]);
}

TEST_F(AnalyticsRecordTest, ASequenceCrossesItsReservedBlockWithoutAGapOrARepeat) {
    for (std::int64_t i = 1; i <= AnalyticsIdentity::SEQ_BLOCK * 2 + 5; ++i) ASSERT_EQ(AnalyticsIdentity::NextSeq(), i);
    // The loop ends five numbers into the third block, so the stored upper bound is three blocks,
    // not the last number handed out.
    EXPECT_EQ(eng::Preferences::GetString(AnalyticsIdentity::SEQ_RESERVED_KEY), std::to_string(3 * AnalyticsIdentity::SEQ_BLOCK));
}

TEST_F(AnalyticsRecordTest, MakingTheIdsDrawsNothingFromTheGamesGenerator) {
    eng::Random::Seed(42);
    // This is the first draw after seed 42. Had making an id used the same generator, the draw
    // after the second seeding would be a later one and differ.
    const std::uint64_t expected = eng::Random::NextBits();
    eng::Random::Seed(42);
    AnalyticsLog::Append("event", "stage_start", {{"stage_level", "1"}});
    EXPECT_NE(AnalyticsIdentity::NewUuid(), AnalyticsIdentity::NewUuid());
    EXPECT_EQ(eng::Random::NextBits(), expected);
}

TEST_F(AnalyticsRecordTest, UtcStampsKeepMillisecondsAndFloorBeforeTheEpoch) {
    using namespace std::chrono;
    const auto at = [](std::int64_t pMs) { return system_clock::time_point(milliseconds(pMs)); };
    EXPECT_EQ(platform::UtcTimestamp::Format(at(0)), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(platform::UtcTimestamp::Format(at(1798062245123)), "2026-12-23T21:44:05.123Z");
    // One millisecond before the epoch belongs to second -1 with 999 ms left over. Division that
    // rounds toward zero would give second 0 and a negative fraction.
    EXPECT_EQ(platform::UtcTimestamp::Format(at(-1)), "1969-12-31T23:59:59.999Z");
}

}  // namespace
