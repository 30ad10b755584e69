#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/core/Preferences.h"
#include "support/CommitCountingTest.h"

namespace {

using eng::Preferences;

class CommitHookTest : public testsupport::CommitCountingTest {};

// The browser copies the data folder to its storage when told: every commit that reached the file
// tells it once, and a save that wrote nothing or failed does not.
TEST_F(CommitHookTest, EveryCommitOfTheStoreIsHeardOnce) {
    const std::string dir = TempDir();
    ASSERT_TRUE(Preferences::Open(dir));
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Commits(), 1);
    ASSERT_TRUE(Preferences::Save());  // nothing changed: no commit
    EXPECT_EQ(Commits(), 1);

    Preferences::BeginBatch();
    Preferences::SetInt("b", 2);
    Preferences::Save();
    Preferences::SetInt("c", 3);
    Preferences::Save();
    ASSERT_TRUE(Preferences::EndBatch());
    EXPECT_EQ(Commits(), 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Preferences::SetInt("d", 4);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Commits(), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Commits(), 3);
}

}  // namespace
