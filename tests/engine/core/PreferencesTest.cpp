#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::Preferences;

constexpr const char* EXPECTED_SCHEMA =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL)";

// Runs SQL on a file with a connection of its own; the rows come back as "a|b|c".
std::vector<std::string> Query(const std::string& pFile, const std::string& pSql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(pFile.c_str(), &db) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, pSql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row += (i ? "|" : "") + std::string(text ? text : "NULL");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

std::string ReadFile(const std::string& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreferencesTest : public testsupport::EngineTest {
protected:
    // Drops the in-memory state and opens the store in pDir again, as a new run would.
    static void Reopen(const std::string& pDir) {
        Preferences::ResetMemory();
        ASSERT_TRUE(Preferences::Open(pDir));
    }
};

TEST_F(PreferencesTest, TypedValuesWithDefaultsInMemory) {
    Preferences::SetInt("CurLevel", 3);
    Preferences::SetFloat("Volume", 0.5f);
    Preferences::SetString("Name", "Légion 军团");
    EXPECT_EQ(Preferences::GetInt("CurLevel", 1), 3);
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("Name"), "Légion 军团");
    EXPECT_EQ(Preferences::GetInt("Missing", 1), 1);
    EXPECT_EQ(Preferences::GetString("Missing", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("Volume", 9), 9) << "a value of another kind reads as the default";
    EXPECT_TRUE(Preferences::HasKey("Volume"));
    EXPECT_EQ(Preferences::KindOf("Name"), Preferences::Kind::String);
    Preferences::SetString("CurLevel", "x");
    EXPECT_EQ(Preferences::KindOf("CurLevel"), Preferences::Kind::String) << "a write replaces the kind too";
    Preferences::DeleteKey("Volume");
    EXPECT_FALSE(Preferences::HasKey("Volume"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("Name"));
}

TEST_F(PreferencesTest, SaveWritesTheDocumentedTableAndOnlySavedChangesLast) {
    const std::string dir = TempDir() + "/data";
    ASSERT_TRUE(Preferences::Open(dir));
    const std::string file = dir + "/prefs.sqlite3";
    EXPECT_EQ(Preferences::FilePath(), file);
    Preferences::SetInt("CurLevel", 12);
    Preferences::SetFloat("Zelko_Rate", 0.25f);
    Preferences::SetString("Text", "a'b\"c; DROP TABLE prefs;--");
    Preferences::SetInt("Gone", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("Gone");
    Preferences::SetInt("CurLevel", 13);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("Unsaved", 5);
    Preferences::SetInt("CurLevel", 99);

    EXPECT_EQ(Query(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"), std::vector<std::string>{EXPECTED_SCHEMA});
    EXPECT_EQ(Query(file, "SELECT key, kind, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"CurLevel|int|13", "Text|string|a'b\"c; DROP TABLE prefs;--",
                                        "Zelko_Rate|float|0.25"}));
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 13);
    EXPECT_EQ(Preferences::GetFloat("Zelko_Rate"), 0.25f);
    EXPECT_EQ(Preferences::GetString("Text"), "a'b\"c; DROP TABLE prefs;--");
    EXPECT_FALSE(Preferences::HasKey("Unsaved"));
    EXPECT_FALSE(Preferences::HasKey("Gone"));

    Preferences::DeleteAll();
    Preferences::SetInt("Only", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Query(file, "SELECT key FROM prefs"), std::vector<std::string>{"Only"});
}

// A failed Save says so and keeps the changes for the next one.
TEST_F(PreferencesTest, AFailedSaveIsReportedAndRetried) {
    const std::string dir = TempDir();
    ASSERT_TRUE(Preferences::Open(dir));
    Preferences::SetInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "saving"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Preferences::Save());
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, ADamagedOrForeignFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* Name;
        const char* Sql;  // made with SQLite, or null for raw bytes
    };
    const Case cases[] = {
        {"not a database", nullptr},
        {"another program's database", "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('x', 1)"},
        {"a prefs table of another shape", "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('CurLevel', '9')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Preferences::ResetMemory();
        eng::Log::ClearCaptured();
        const std::string dir = TempDir();
        const std::string file = dir + "/prefs.sqlite3";
        if (c.Sql) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            ASSERT_EQ(sqlite3_exec(db, c.Sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        } else {
            std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "garbage";
        }
        const std::string original = ReadFile(file);

        ASSERT_TRUE(Preferences::Open(dir));
        EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "moved aside"));
        EXPECT_FALSE(Preferences::HasKey("CurLevel"));
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0].string()), original) << "the old file is kept as it was";

        Preferences::SetInt("CurLevel", 2);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_EQ(Query(file, "SELECT key, kind, value FROM prefs"), std::vector<std::string>{"CurLevel|int|2"});
    }
}

// A Save that returned is on disk: the process is killed right after it, with later unsaved
// writes pending, and a new run finds exactly what was saved.
TEST_F(PreferencesTest, KillingTheProcessAfterSaveLosesNothing) {
    const std::string dir = TempDir();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Preferences::ResetMemory();
        bool ok = Preferences::Open(dir);
        for (int i = 0; i < 50; ++i) Preferences::SetInt("k" + std::to_string(i), i);
        Preferences::SetString("Name", "saved");
        ok = ok && Preferences::Save();
        Preferences::SetString("Name", "not saved");
        const char answer = ok ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(answer, 'y');
    ASSERT_TRUE(WIFSIGNALED(status));

    Reopen(dir);
    EXPECT_EQ(Preferences::GetString("Name"), "saved");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Preferences::GetInt("k" + std::to_string(i), -1), i);
}

}  // namespace
