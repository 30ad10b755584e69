#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/AnalyticsDelivery.h"
#include "platform/EventOutbox.h"
#include "platform/HttpClient.h"
#include "support/CommitCountingTest.h"

namespace {

class EventOutboxTest : public testsupport::CommitCountingTest {};

// What waits for the collector must reach the browser's storage too: each change of the outbox
// tells the commit hook, and a call that changes nothing does not.
TEST_F(EventOutboxTest, EachChangeOfTheOutboxIsHeardByTheCommitHook) {
    platform::EventOutbox outbox;
    std::string error;
    bool movedAside = false;
    ASSERT_TRUE(outbox.Open(TempDir(), error, movedAside)) << error;
    ASSERT_TRUE(outbox.Append({"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}));
    EXPECT_EQ(Commits(), 1);
    EXPECT_TRUE(outbox.Append({}));
    EXPECT_EQ(outbox.TrimTo(10), 0);
    EXPECT_EQ(Commits(), 1);
    EXPECT_EQ(outbox.TrimTo(2), 1);
    EXPECT_EQ(Commits(), 2);
    const platform::EventOutbox::Batch batch = outbox.Peek(10, 1 << 16);
    ASSERT_EQ(batch.Records.size(), 2u);
    ASSERT_TRUE(outbox.RemoveThrough(batch.LastId));
    EXPECT_EQ(Commits(), 3);
}

// Another program's connection to the outbox, holding pLock ("exclusive": the file itself, with
// its last commit still in the write-ahead log; "write": a write transaction).
class OtherProgram {
public:
    OtherProgram(const std::string& pFile, const std::string& pLock) {
        sqlite3_open(pFile.c_str(), &mDb);
        const std::string sql = pLock == "exclusive"
                                    ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                      "INSERT INTO outbox(record) VALUES('{\"theirs\":1}'); COMMIT"
                                    : "BEGIN IMMEDIATE";
        mOk = sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgram() {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(mDb);
    }
    bool Ok() const { return mOk; }

private:
    sqlite3* mDb = nullptr;
    bool mOk = false;
};

// A lock is a lock: an outbox that another program holds is neither moved aside nor stripped of
// its log, and once the lock goes it opens with every row that program committed.
TEST_F(EventOutboxTest, ALockedOutboxIsLeftWholeAndOpensWithEveryRowOnceFree) {
    const std::string dir = TempDir();
    const std::string file = dir + "/" + platform::EventOutbox::FILE_NAME;
    std::string error;
    bool movedAside = false;
    {
        platform::EventOutbox outbox;
        ASSERT_TRUE(outbox.Open(dir, error, movedAside));
        for (int i = 0; i < 27; ++i) ASSERT_TRUE(outbox.Append({"{\"n\":" + std::to_string(i) + "}"}));
    }
    {
        OtherProgram other(file, "exclusive");
        ASSERT_TRUE(other.Ok());
        platform::EventOutbox outbox;
        EXPECT_FALSE(outbox.Open(dir, error, movedAside));
        EXPECT_TRUE(outbox.WasBusy());
        EXPECT_FALSE(movedAside);
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
        EXPECT_TRUE(std::filesystem::exists(file + "-wal"));
    }
    platform::EventOutbox outbox;
    ASSERT_TRUE(outbox.Open(dir, error, movedAside)) << error;
    EXPECT_EQ(outbox.Count(), 28);
}

// Under another program's write transaction new events wait in memory, in order, and reach the
// outbox once it takes writes again; they are not dropped from delivery.
TEST_F(EventOutboxTest, EventsWaitOutAnotherProgramsWriteLock) {
    platform::NetworkOptions options;
    options.DataDirectory = TempDir();
    options.AnalyticsEndpoint = "http://127.0.0.1:9/events";
    platform::HttpClient http;
    std::vector<std::string> said;
    platform::AnalyticsDelivery delivery(options, http, [&](eng::LogLevel, std::string pText) { said.push_back(pText); });
    ASSERT_TRUE(delivery.Open());
    std::vector<std::string> records;
    {
        OtherProgram other(options.DataDirectory + "/" + platform::EventOutbox::FILE_NAME, "write");
        ASSERT_TRUE(other.Ok());
        for (const char* r : {"{\"n\":1}", "{\"n\":2}"}) {
            records = {r};
            delivery.Store(records);
        }
        EXPECT_TRUE(delivery.HasWaiting());
        EXPECT_EQ(delivery.Stats().Stored, 0);
    }
    records = {"{\"n\":3}"};
    delivery.Store(records);
    EXPECT_EQ(delivery.Stats().Stored, 3);
    delivery.Close();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("is locked by another program; events wait in memory"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("takes events again"), std::string::npos) << said[1];

    platform::EventOutbox outbox;
    std::string error;
    bool movedAside = false;
    ASSERT_TRUE(outbox.Open(options.DataDirectory, error, movedAside));
    EXPECT_EQ(outbox.Peek(10, 1 << 16).Records, (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}));
}

}  // namespace
