/*
 * Runs the game binary in child processes and checks its exit code and the preference database it
 * leaves behind. The runs of the first test share one data folder and pass state on only through
 * that file, so their order matters: build B1 twice, a direct edit through SQLite, then build B2.
 * The second test gives the game a faulty configuration and expects no database at all.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/EngineTest.h"

namespace {

// Runs the game binary with these arguments; its exit code, or -1.
int RunGame(std::vector<std::string> pArgs) {
    // The program's path has to come first, ahead of its arguments.
    pArgs.insert(pArgs.begin(), GL_APP_BINARY);
    return testsupport::WaitForExit(testsupport::StartProcess(std::move(pArgs), "/dev/null"));
}

// The game's own keys (the publisher's carry a prefix) with their stored values as text.
std::map<std::string, std::string> GameKeys(const std::string& pFile) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // Opening read-only does not create a missing file. The failure gives an empty map, which the
    // comparison in the test then shows.
    if (sqlite3_open_v2(pFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it has to be closed all the
        // same.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    // Each row becomes kind:value, so an int of 7 reads "int:7" and a change of kind shows up as
    // well as a change of value.
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs WHERE key NOT LIKE 'Zelko_%'", -1, &st, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + ":" +
                reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    // Finalizing a null statement does nothing, so this also serves a failed prepare. It must come
    // before the close, which refuses while statements are open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

class HeadlessPrefsTest : public testsupport::EngineTest {};

TEST_F(HeadlessPrefsTest, FreshRunWritesDefaultsOnceAndANewBuildResetsOnlyTheSkin) {
    const std::string dir = TempDir();
    const std::string file = dir + "/prefs.sqlite3";
    auto run = [&](const char* pBuild) {
        return RunGame({"--headless", "--data-dir", dir, "--build-id", pBuild, "--max-sim-seconds", "1"});
    };
    ASSERT_EQ(run("B1"), 0);
    const std::map<std::string, std::string> fresh = {
        {"B1", "int:1"}, {"FirstIn", "int:1"}, {"TestSkin", "int:2"}, {"ToggleSound", "int:1"}, {"ToggleVibrate", "int:1"}};
    EXPECT_EQ(GameKeys(file), fresh);

    // The same build again must leave the database as it was.
    ASSERT_EQ(run("B1"), 0);
    EXPECT_EQ(GameKeys(file), fresh);

    // A player at level 7 with another skin: the update resets the skin and keeps the level.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "UPDATE prefs SET value = 101 WHERE key = 'TestSkin';"
                     "INSERT INTO prefs(key, kind, value) VALUES('CurLevel', 'int', 7)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_EQ(run("B2"), 0);
    auto updated = fresh;
    // The new build adds its own key and the old B1 key stays. The skin is expected back at 2
    // because the fresh map still says so.
    updated["B2"] = "int:1";
    updated["CurLevel"] = "int:7";
    EXPECT_EQ(GameKeys(file), updated);
}

TEST_F(HeadlessPrefsTest, BrokenConfigurationRefusesToStart) {
    const std::string dir = TempDir();
    std::ifstream in(std::string(GL_SOURCE_ASSETS) + "/GameConfig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This searches the raw asset text, so the space after the colon counts: reformatting the
    // asset trips the ASSERT below.
    const std::string field = "\"NumPerWave\": 3";
    ASSERT_NE(text.find(field), std::string::npos);
    text.replace(text.find(field), field.size(), "\"NumPerWave\": 0");
    std::ofstream(dir + "/GameConfig.json") << text;
    // 0 is below the smallest allowed wave size, and the game must answer with exit code 2, which
    // differs from the -1 that RunGame gives.
    EXPECT_EQ(RunGame({"--headless", "--data-dir", dir + "/data", "--assets", dir, "--max-sim-seconds", "1"}), 2);
    // The stream is good only if the file exists, so this shows that the refusal came before any
    // preferences were written.
    std::ifstream prefs(dir + "/data/prefs.sqlite3");
    EXPECT_FALSE(prefs.good());
}

}  // namespace
