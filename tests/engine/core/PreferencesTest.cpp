#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DirectoryLock.h"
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
                row += std::string(i ? "|" : "") + (text ? text : "NULL");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Files left beside the store under a ".damaged-" name.
std::vector<fs::path> Aside(const std::string& pDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pDir, ec))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    return out;
}

void Sql(const std::string& pFile, const std::string& pSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(pFile.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, pSql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Runs pBody in a child process as a user without special rights (root reads and writes through
// every permission), and returns its exit status.
template <typename F>
int AsPlainUser(F pBody) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(pBody());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// What a child killed right after its work said, and how it ended.
struct KilledChild {
    char Answer = 0;  // 'y' when the store opened and the work held up, else 'n'
    int Status = 0;   // its wait status
};

// Opens the store in pDir afresh in a child process and runs pBody there; the child says through a
// pipe whether both held up and waits, and is killed with SIGKILL once that answer is in, so what
// is on disk afterwards is what a crash right after pBody leaves.
template <typename F>
void OpenWorkAndKill(const std::string& pDir, F pBody, KilledChild& pOut) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Preferences::ResetMemory();
        const char answer = Preferences::Open(pDir) && pBody() ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    ASSERT_EQ(read(ready[0], &pOut.Answer, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, &pOut.Status, 0);
}

std::string ReadFile(const std::string& pPath) {
    std::ifstream in(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& pPath, const std::string& pBytes) {
    std::ofstream(pPath, std::ios::binary | std::ios::trunc) << pBytes;
}

// Runs pBody in a child process (its limits and its log are its own) and returns its exit status.
template <typename F>
int InChild(F pBody) {
    const pid_t child = fork();
    if (child == 0) _exit(pBody());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Files left beside the store under a ".stale-" name.
std::vector<fs::path> Stale(const std::string& pDir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(pDir))
        if (e.path().filename().string().find(".stale-") != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class PreferencesTest : public testsupport::EngineTest {
protected:
    // Drops the in-memory state and opens the store in pDir again, as a new run would.
    static void Reopen(const std::string& pDir) {
        Preferences::ResetMemory();
        ASSERT_TRUE(Preferences::Open(pDir));
    }
    // A run that saves the levels pFrom to pTo one save each and is then killed: the saves are in
    // the write-ahead log only.
    static void SaveLevelsAndKill(const std::string& pDir, int pFrom, int pTo, bool pCheckpointFirst = false) {
        KilledChild child;
        ASSERT_NO_FATAL_FAILURE(OpenWorkAndKill(
            pDir,
            [&] {
                // Closing checkpoints the log into the file and removes it.
                if (pCheckpointFirst && !(Preferences::Save(), Preferences::Close(), Preferences::Open(pDir))) return false;
                for (int level = pFrom; level <= pTo; ++level) {
                    Preferences::SetInt("CurLevel", level);
                    if (!Preferences::Save()) return false;
                }
                return true;
            },
            child));
        ASSERT_EQ(child.Answer, 'y');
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
        {"a view named prefs", "CREATE TABLE t(key, kind, value); INSERT INTO t VALUES('CurLevel', 'int', 9); "
                               "CREATE VIEW prefs AS SELECT key, kind, value FROM t"},
        {"a view named prefs alone", "CREATE VIEW prefs AS SELECT 'CurLevel' AS key, 'int' AS kind, 9 AS value"},
        {"our table with a trigger on it",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL); "
         "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO log VALUES(1); END; "
         "INSERT INTO prefs VALUES('CurLevel', 'int', 9)"},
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

// A prefs table with our columns and another definition read well and then failed every save
// (another CHECK rule refused "int"): the player's progress was never written again. Its rows now
// move into a table of the documented form, once, and saving works.
TEST_F(PreferencesTest, APrefsTableOfAnotherDefinitionKeepsItsRowsAndSaves) {
    const char* definitions[] = {
        "CREATE TABLE prefs(key, kind, value)",
        ("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('flo','float','string')), "
         "value NOT NULL)"),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID",
        "CREATE TABLE prefs(key TEXT NOT NULL, kind TEXT NOT NULL, value INTEGER NOT NULL CHECK(length(key) < 100))",
    };
    for (const char* definition : definitions) {
        SCOPED_TRACE(definition);
        Preferences::ResetMemory();
        eng::Log::ClearCaptured();
        const std::string dir = TempDir();
        const std::string file = dir + "/prefs.sqlite3";
        Sql(file, std::string(definition) +
                      "; INSERT INTO prefs VALUES('CurLevel', 'float', 7), ('Name', 'string', 'Ann'), "
                      "('Speed', 'string', 1.5)");
        ASSERT_TRUE(Preferences::Open(dir)) << Preferences::OpenError();
        EXPECT_TRUE(Aside(dir).empty());
        EXPECT_EQ(Preferences::GetInt("CurLevel"), 7);
        EXPECT_EQ(Preferences::GetString("Name"), "Ann");
        EXPECT_FLOAT_EQ(Preferences::GetFloat("Speed"), 1.5f);
        EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "another definition"));
        Preferences::SetInt("CurLevel", 8);
        Preferences::SetInt("Coins", 500);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_EQ(Query(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"), std::vector<std::string>{EXPECTED_SCHEMA});
        Preferences::Close();
        eng::Log::ClearCaptured();
        Reopen(dir);
        EXPECT_EQ(Preferences::GetInt("CurLevel"), 8);
        EXPECT_EQ(Preferences::GetInt("Coins"), 500);
        EXPECT_FALSE(eng::Log::CapturedContains(eng::LogLevel::Warning, "another definition")) << "moved once";
    }
}

// A Save that returned is on disk: the process is killed right after it, with later unsaved
// writes pending, and a new run finds exactly what was saved.
TEST_F(PreferencesTest, KillingTheProcessAfterSaveLosesNothing) {
    const std::string dir = TempDir();
    KilledChild child;
    ASSERT_NO_FATAL_FAILURE(OpenWorkAndKill(
        dir,
        [] {
            for (int i = 0; i < 50; ++i) Preferences::SetInt(std::string("k") + std::to_string(i), i);
            Preferences::SetString("Name", "saved");
            const bool saved = Preferences::Save();
            Preferences::SetString("Name", "not saved");
            return saved;
        },
        child));
    ASSERT_EQ(child.Answer, 'y');
    ASSERT_TRUE(WIFSIGNALED(child.Status));

    Reopen(dir);
    EXPECT_EQ(Preferences::GetString("Name"), "saved");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Preferences::GetInt(std::string("k") + std::to_string(i), -1), i);
}

// Saves inside a batch reach the file together when the outermost batch ends, and not before;
// a process killed right after that finds them all.
TEST_F(PreferencesTest, SavesInABatchAreOneCommitAtItsEnd) {
    const std::string dir = TempDir();
    const std::string file = dir + "/prefs.sqlite3";
    KilledChild child;
    ASSERT_NO_FATAL_FAILURE(OpenWorkAndKill(
        dir,
        [&] {
            auto stored = [&](const char* pKey) {
                return Query(file, std::string("SELECT value FROM prefs WHERE key = '") + pKey + "'").size();
            };
            Preferences::BeginBatch();
            Preferences::SetInt("a", 1);
            bool ok = Preferences::Save();
            Preferences::BeginBatch();
            Preferences::SetInt("b", 2);
            ok = ok && Preferences::Save();
            ok = ok && Preferences::EndBatch();
            ok = ok && stored("a") == 0 && stored("b") == 0;  // the inner end commits nothing yet
            ok = ok && Preferences::EndBatch();
            ok = ok && stored("a") == 1 && stored("b") == 1;
            ok = ok && Preferences::EndBatch();  // an end without a batch is harmless
            Preferences::SetInt("c", 3);
            ok = ok && Preferences::Save();  // outside a batch a Save commits at once again
            return ok;
        },
        child));
    ASSERT_EQ(child.Answer, 'y');

    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    EXPECT_EQ(Preferences::GetInt("c"), 3);
}

// A store that another copy of the program holds, or that another program keeps locked, is busy,
// never damaged: the file stays where it is, with every row, and nothing is read from it.
TEST_F(PreferencesTest, ABusyOrLockedStoreIsRefusedAndNeverMovedAside) {
    const std::string dir = TempDir();
    const std::string file = dir + "/prefs.sqlite3";
    ASSERT_TRUE(Preferences::Open(dir));
    Preferences::SetInt("CurLevel", 7);
    ASSERT_TRUE(Preferences::Save());
    Preferences::ResetMemory();

    {
        eng::DirectoryLock other;  // what a second copy of the program takes first
        ASSERT_EQ(other.Acquire(dir + "/prefs.lock"), eng::DirectoryLock::Result::Acquired);
        EXPECT_FALSE(Preferences::Open(dir));
        EXPECT_EQ(Preferences::LastOpen(), Preferences::OpenResult::Busy);
        EXPECT_EQ(Preferences::OpenError(), "another instance is using " + dir);
    }
    {
        sqlite3* other = nullptr;  // a tool with the store open in a write transaction
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(Preferences::Open(dir));
        EXPECT_EQ(Preferences::LastOpen(), Preferences::OpenResult::Locked);
        EXPECT_NE(Preferences::OpenError().find("locked by another program"), std::string::npos);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_TRUE(Aside(dir).empty());
    EXPECT_FALSE(eng::Log::CapturedContains("moved aside"));
    EXPECT_FALSE(Preferences::HasKey("CurLevel"));
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 7);
}

// The lock belongs to the process: a second process is refused while the first runs, and a
// first one killed without closing leaves nothing stale behind.
TEST_F(PreferencesTest, TheFolderLockHoldsAcrossProcessesAndDiesWithItsHolder) {
    const std::string dir = TempDir();
    ASSERT_TRUE(Preferences::Open(dir));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences::ResetMemory();  // drops the inherited descriptor, not the parent's lock
        const bool opened = Preferences::Open(dir);
        _exit(!opened && Preferences::LastOpen() == Preferences::OpenResult::Busy ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Preferences::ResetMemory();
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        if (!Preferences::Open(dir)) _exit(1);
        for (;;) pause();
    }
    for (int i = 0; i < 200 && !fs::exists(dir + "/prefs.sqlite3"); ++i) usleep(10000);
    usleep(50000);
    EXPECT_FALSE(Preferences::Open(dir));
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    EXPECT_TRUE(Preferences::Open(dir));
}

// Rows written by another program or an older build: a value of another kind is read when it
// converts without loss; otherwise the default comes back, once with a warning naming the key,
// and the row stays as it was.
TEST_F(PreferencesTest, ValuesOfAnotherKindAreReadWhenLossless) {
    struct Case {
        const char* Kind;
        const char* Value;  // an SQL literal
        int Int;            // GetInt with the default -1
        float Float;        // GetFloat with the default -1
        const char* Text;   // GetString with the default "d"
    };
    const Case cases[] = {
        {"int", "6", 6, 6.0f, "6"},
        {"float", "6.0", 6, 6.0f, "6"},
        {"string", "'6'", 6, 6.0f, "6"},
        {"string", "'-5'", -5, -5.0f, "-5"},
        {"string", "'6.0'", 6, 6.0f, "6.0"},
        {"float", "6.5", -1, 6.5f, "6.5"},
        {"string", "'6x'", -1, -1.0f, "6x"},
        {"string", "''", -1, -1.0f, ""},
        {"string", "' 6'", -1, -1.0f, " 6"},
        {"int", "4294967303", -1, -1.0f, "4294967303"},  // beyond 32 bits: never wrapped
        {"int", "2147483647", 2147483647, -1.0f, "2147483647"},  // not a float without loss
        {"int", "-2147483648", -2147483647 - 1, -2147483648.0f, "-2147483648"},
        {"float", "1e300", -1, -1.0f, "1e+300"},
        {"float", "2147483648.0", -1, 2147483648.0f, "2147483648"},
        {"int", "x'00ff'", -1, -1.0f, nullptr},  // bytes, not a text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Value);
        Preferences::ResetMemory();
        eng::Log::ClearCaptured();
        const std::string dir = TempDir();
        const std::string file = dir + "/prefs.sqlite3";
        ASSERT_TRUE(Preferences::Open(dir));
        Preferences::Close();
        Sql(file, std::string("INSERT INTO prefs VALUES('CurLevel', '") + c.Kind + "', " + c.Value + ")");
        const std::vector<std::string> before = Query(file, "SELECT kind, quote(value) FROM prefs");
        Reopen(dir);
        EXPECT_EQ(Preferences::GetInt("CurLevel", -1), c.Int);
        EXPECT_EQ(Preferences::GetInt("CurLevel", -1), c.Int);
        EXPECT_EQ(Preferences::GetFloat("CurLevel", -1.0f), c.Float);
        if (c.Text) {
            EXPECT_EQ(Preferences::GetString("CurLevel", "d"), c.Text);
        }
        const bool unreadable = c.Int == -1 || c.Float == -1.0f;
        EXPECT_EQ(Warnings("\"CurLevel\""), unreadable ? 1 : 0) << "one warning per key, naming it";
        Preferences::SetInt("Other", 1);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_EQ(Query(file, "SELECT kind, quote(value) FROM prefs WHERE key = 'CurLevel'"), before)
            << "reading never rewrites the row";
    }
}

// A folder that cannot hold a store is one answer with its reason, never an exception, and
// nothing is left behind in it.
TEST_F(PreferencesTest, AnUnusableFolderIsAnswerNotAnException) {
    const std::string base = TempDir();
    fs::create_symlink(base + "/loop-b", base + "/loop-a");
    fs::create_symlink(base + "/loop-a", base + "/loop-b");
    std::ofstream(base + "/file") << "x";
    const std::string cases[] = {
        base + "/" + std::string(300, 'n'),  // a name too long
        base + "/loop-a",                    // a loop of links
        base + "/loop-a/below",
        base + "/file",                      // a file where the folder should be
        base + "/file/below",
        std::string(5000, 'p'),              // a path too long
    };
    for (const std::string& dir : cases) {
        SCOPED_TRACE(dir.substr(0, 120));
        Preferences::ResetMemory();
        EXPECT_FALSE(Preferences::Open(dir));
        EXPECT_EQ(Preferences::LastOpen(), Preferences::OpenResult::Unusable);
        EXPECT_FALSE(Preferences::OpenError().empty());
        EXPECT_EQ(Preferences::OpenError().find('\n'), std::string::npos);
    }
    EXPECT_EQ(ReadFile(base + "/file"), "x");

    // No search or write permission, checked as a user the permissions apply to.
    const std::string closed = base + "/closed";
    fs::create_directories(closed);
    chmod(closed.c_str(), 0);
    EXPECT_EQ(AsPlainUser([&] {
                  Preferences::ResetMemory();
                  return !Preferences::Open(closed + "/data") &&
                                 Preferences::LastOpen() == Preferences::OpenResult::Unusable
                             ? 0
                             : 1;
              }),
              0);
    chmod(closed.c_str(), 0755);
}

// A read-only folder or a full disk is not the file's fault: nothing is moved aside, no empty
// ".damaged-" file appears, and a rename that fails is not reported as done.
TEST_F(PreferencesTest, ReadOnlyFoldersAndFullDisksAreNotDamage) {
    const std::string dir = TempDir();
    chmod(dir.c_str(), 0755);
    const std::string file = dir + "/prefs.sqlite3";
    const std::string readOnly = dir + "/ro";
    fs::create_directories(readOnly);
    chmod(readOnly.c_str(), 0555);
    EXPECT_EQ(AsPlainUser([&] {
                  Preferences::ResetMemory();
                  const bool refused = !Preferences::Open(readOnly) &&
                                       Preferences::LastOpen() == Preferences::OpenResult::Unusable;
                  return refused && Aside(readOnly).empty() && fs::is_empty(readOnly) ? 0 : 1;
              }),
              0)
        << "a read-only folder at first start";

    // A full disk at first start: the store's first page cannot be written.
    const std::string full = dir + "/full";
    EXPECT_EQ(AsPlainUser([&] {
                  signal(SIGXFSZ, SIG_IGN);
                  rlimit limit{0, 0};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  Preferences::ResetMemory();
                  const bool refused = !Preferences::Open(full) &&
                                       Preferences::LastOpen() == Preferences::OpenResult::Unusable &&
                                       !eng::Log::CapturedContains("moved aside");
                  return refused && Aside(full).empty() && !fs::exists(full + "/prefs.sqlite3") ? 0 : 1;
              }),
              0)
        << "a full disk at first start";

    // A damaged file in a folder that may not be changed: it stays, and nothing claims it moved.
    const std::string stuck = dir + "/stuck";
    fs::create_directories(stuck);
    std::ofstream(stuck + "/prefs.sqlite3", std::ios::binary) << std::string(4096, 'z');
    std::ofstream(stuck + "/prefs.lock") << "";
    chmod((stuck + "/prefs.lock").c_str(), 0666);
    chmod((stuck + "/prefs.sqlite3").c_str(), 0666);
    chmod(stuck.c_str(), 0555);
    EXPECT_EQ(AsPlainUser([&] {
                  Preferences::ResetMemory();
                  eng::Log::ClearCaptured();
                  const bool refused = !Preferences::Open(stuck) &&
                                       Preferences::OpenError().find("cannot be moved aside") != std::string::npos;
                  return refused && !eng::Log::CapturedContains("moved aside to") ? 0 : 1;
              }),
              0)
        << "a rename that fails";
    EXPECT_EQ(ReadFile(stuck + "/prefs.sqlite3"), std::string(4096, 'z'));
    EXPECT_TRUE(Aside(stuck).empty());
    chmod(readOnly.c_str(), 0755);
    chmod(stuck.c_str(), 0755);
    (void)file;
}

// A store that cannot be written says so once per run, not at every save.
TEST_F(PreferencesTest, AStoreThatCannotBeWrittenSaysSoOnce) {
    const std::string dir = TempDir();
    ASSERT_TRUE(Preferences::Open(dir));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 2; ++i) {
        Preferences::SetInt("a", i);
        EXPECT_FALSE(Preferences::Save());
    }
    size_t errors = 0;
    for (const eng::LogLine& l : eng::Log::Captured()) errors += l.Level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Preferences::Save());
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

// A disk that fills: the write-ahead log that cannot grow is written again from its start, so
// saving goes on; a change the store's file has no room for fails, says once that progress is not
// being saved, stays in memory, and is saved by the first Save after room comes back.
TEST_F(PreferencesTest, AFullDiskSaysOnceThatProgressIsNotSavedAndSavingResumes) {
    const std::string dir = TempDir();
    const int status = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        Preferences::ResetMemory();
        eng::Log::ClearCaptured();
        if (!Preferences::Open(dir)) return 1;
        for (int level = 1; level <= 3; ++level) {
            Preferences::SetInt("CurLevel", level);
            if (!Preferences::Save()) return 2;
        }
        // No file of the process may grow past what the store and its log hold now (and the
        // log's index needs): what a full disk leaves a running game.
        const auto held = std::max({fs::file_size(dir + "/prefs.sqlite3-wal"), fs::file_size(dir + "/prefs.sqlite3"),
                                    std::uintmax_t(32768)});
        rlimit limit{static_cast<rlim_t>(held), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        for (int level = 4; level <= 40; ++level) {
            Preferences::SetInt("CurLevel", level);
            if (!Preferences::Save()) return 10 + (level > 30 ? 30 : level);
        }
        Preferences::SetString("Notes", std::string(200000, 'n'));
        if (Preferences::Save() || !Preferences::SavesFailing() || Preferences::SaveError().empty()) return 4;
        Preferences::SetInt("CurLevel", 41);
        if (Preferences::Save()) return 5;
        int said = 0;
        for (const eng::LogLine& l : eng::Log::Captured())
            said += l.Level == eng::LogLevel::Error && l.Text.find("progress is not being saved") != std::string::npos;
        if (said != 1) return 6;
        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        if (!Preferences::Save() || Preferences::SavesFailing()) return 7;
        return eng::Log::CapturedContains(eng::LogLevel::Info, "works again") ? 0 : 8;
    });
    EXPECT_EQ(status, 0);
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 41);
    EXPECT_EQ(Preferences::GetString("Notes").size(), 200000u);
}

// After a kill the last saves live in the write-ahead log alone. A log damaged, replaced or
// removed brings the store back behind its last save: that is said, the store and its log are
// kept as they were found, and play goes on from the nearer of the store with its log and its
// file alone (another install's log is never played).
TEST_F(PreferencesTest, AStoreBehindItsLastSaveIsKeptAsFoundAndSaysSo) {
    struct Case {
        const char* Name;
        std::function<void(std::string&)> Damage;  // on the log's bytes
        bool Remove = false;
        int Level = 0;  // the level played on, when it is known
    };
    std::string older, foreign;
    std::mt19937 random(7);
    const Case cases[] = {
        {"undamaged", [](std::string&) {}, false, 5},
        {"random bytes", [&](std::string& w) { for (char& c : w) c = static_cast<char>(random()); }, false, 2},
        {"one byte flipped in the last frame", [](std::string& w) { w[w.size() - 100] ^= 1; }},
        {"one byte flipped in the header", [](std::string& w) { w[20] ^= 1; }, false, 2},
        {"cut in the last frame", [](std::string& w) { w.resize(w.size() - 2000); }},
        {"cut to its header", [](std::string& w) { w.resize(32); }, false, 2},
        {"zero length", [](std::string& w) { w.clear(); }, false, 2},
        {"removed", [](std::string&) {}, true, 2},
        {"an older copy", [&](std::string& w) { w = older; }, false, 3},
        {"another install's copy", [&](std::string& w) { w = foreign; }, false, 2},
    };
    const std::string other = TempDir();
    SaveLevelsAndKill(other, 9, 9);
    foreign = ReadFile(other + "/prefs.sqlite3-wal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Preferences::ResetMemory();
        eng::Log::ClearCaptured();
        const std::string dir = TempDir();
        const std::string file = dir + "/prefs.sqlite3";
        // The file holds level 2; the log levels 3 (the older copy), then 4 and 5.
        SaveLevelsAndKill(dir, 1, 2);
        SaveLevelsAndKill(dir, 3, 3, true);
        older = ReadFile(file + "-wal");
        SaveLevelsAndKill(dir, 4, 5);
        std::string wal = ReadFile(file + "-wal");
        ASSERT_GT(wal.size(), 4096u);
        c.Damage(wal);
        if (c.Remove)
            fs::remove(file + "-wal");
        else
            WriteFile(file + "-wal", wal);
        const std::string store = ReadFile(file);

        ASSERT_TRUE(Preferences::Open(dir)) << Preferences::OpenError();
        const bool damaged = std::string(c.Name) != "undamaged";
        EXPECT_EQ(Warnings("its write-ahead log was damaged, replaced or lost"), damaged ? 1 : 0);
        const int level = Preferences::GetInt("CurLevel", 1);
        if (c.Level) {
            EXPECT_EQ(level, c.Level);
        }
        if (damaged) {
            EXPECT_TRUE(level >= 2 && level <= 4) << level;
        }
        EXPECT_TRUE(Aside(dir).empty());
        const std::vector<fs::path> kept = Stale(dir);
        if (damaged) {
            ASSERT_EQ(kept.size(), c.Remove ? 1u : 2u);
            EXPECT_EQ(ReadFile(kept[0].string()), store) << "the store is kept as it was found";
            if (!c.Remove) {
                EXPECT_EQ(ReadFile(kept[1].string()), wal) << "and so is its log";
            }
        } else {
            EXPECT_TRUE(kept.empty());
        }
        // The record follows the store from here on: one more save, a kill, and all is well.
        Preferences::Close();
        SaveLevelsAndKill(dir, 6, 6);
        eng::Log::ClearCaptured();
        Reopen(dir);
        EXPECT_EQ(Preferences::GetInt("CurLevel"), 6);
        EXPECT_EQ(Warnings("write-ahead log"), 0);
    }
}

// Only the key's index of a store is damaged: its rows still read, so every one of them is carried
// into the fresh store, the damaged file is kept aside, and the warning says what was saved.
TEST_F(PreferencesTest, ADamagedStoreKeepsTheRowsThatStillRead) {
    const std::string dir = TempDir();
    const std::string file = dir + "/prefs.sqlite3";
    ASSERT_TRUE(Preferences::Open(dir));
    Preferences::SetInt("CurLevel", 4);
    Preferences::SetString("Zelko_FirstLoginTime", "2027-01-02 10:00:00");
    Preferences::SetFloat("Volume", 0.5f);
    ASSERT_TRUE(Preferences::Save());
    Preferences::ResetMemory();
    const std::vector<std::string> root = Query(file, "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    ASSERT_EQ(root.size(), 1u);
    // The index's page becomes an empty index leaf: the table's rows are untouched.
    std::string bytes = ReadFile(file);
    const size_t at = (std::stoul(root[0]) - 1) * 4096;
    ASSERT_LT(at, bytes.size());
    std::string page(4096, '\0');
    page[0] = '\x0a';
    page[5] = '\x10';
    bytes.replace(at, 4096, page);
    WriteFile(file, bytes);
    ASSERT_NE(Query(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    ASSERT_TRUE(Preferences::Open(dir)) << Preferences::OpenError();
    EXPECT_EQ(Warnings("all of its 3 rows still read and were carried into a fresh store"), 1);
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 4);
    EXPECT_EQ(Preferences::GetString("Zelko_FirstLoginTime"), "2027-01-02 10:00:00");
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.5f);
    ASSERT_EQ(Aside(dir).size(), 1u);
    EXPECT_EQ(ReadFile(Aside(dir)[0].string()), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    eng::Log::ClearCaptured();
    Reopen(dir);
    EXPECT_EQ(Preferences::GetInt("CurLevel"), 4);
    EXPECT_EQ(Warnings("Preferences"), 0);
}

}  // namespace
