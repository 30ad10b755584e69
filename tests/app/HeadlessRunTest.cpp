#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

namespace {

std::string WriteScript(const std::string& pDir, const std::string& pText) {
    const std::string path = pDir + "/input.txt";
    std::ofstream(path) << pText;
    return path;
}

class HeadlessRunTest : public testsupport::EngineTest {
protected:
    // Plays a fight started by hand to its end twice: straight through, and with pMiddle two
    // seconds in, which ends on a dump. Whatever pMiddle does must leave the end as it was;
    // pHeld is that dump.
    void FightWithAndWithout(const std::string& pMiddle, nlohmann::json& pHeld) {
        const std::string start = "tap\nswipe left\nswipe up\nfight\nwait 2\n";
        const std::string end = "until end 300\nquit\n";
        auto run = [&](const std::string& pPart) {
            const std::string dir = TempDir();
            return RunGame("--seed 4 --script " + WriteScript(dir, start + pPart + end), dir);
        };
        const RunResult stayed = run("");
        const RunResult held = run(pMiddle);
        ASSERT_EQ(stayed.Code, 0) << stayed.Errors;
        ASSERT_EQ(held.Code, 0) << held.Errors;
        ASSERT_EQ(stayed.Lines.size(), 1u);
        ASSERT_EQ(held.Lines.size(), 2u);
        pHeld = nlohmann::json::parse(held.Lines[0]);
        EXPECT_EQ(held.Lines[1], stayed.Lines[0]);
    }
};

TEST_F(HeadlessRunTest, GreedyBotPlaysFiveLevelsAndSavesItsProgress) {
    const std::string dir = TempDir();
    RunResult r = RunGame("--seed 3 --bot greedy --levels 5 --max-sim-seconds 2000", dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 5u) << r.Errors;
    int wins = 0;
    int expectedLevel = 1;
    for (const std::string& line : r.Lines) {
        const nlohmann::json j = nlohmann::json::parse(line);
        for (const char* key : {"level", "result", "sim_seconds", "swipes", "friend_points", "enemy_points"})
            EXPECT_TRUE(j.contains(key)) << key << " in " << line;
        // A win moves on to the next level, a loss plays the same one again.
        EXPECT_EQ(j["level"], expectedLevel) << line;
        const bool win = j["result"] == "win";
        EXPECT_TRUE(win || j["result"] == "lose");
        EXPECT_GT(j["sim_seconds"].get<double>(), 0.0);
        wins += win ? 1 : 0;
        expectedLevel += win ? 1 : 0;
    }
    ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
    EXPECT_EQ(eng::Preferences::GetInt("CurLevel", -1), wins + 1);

    // The same seed and input play the same game.
    RunResult again = RunGame("--seed 3 --bot greedy --levels 5 --max-sim-seconds 2000", TempDir());
    EXPECT_EQ(again.Lines, r.Lines);
}

TEST_F(HeadlessRunTest, ScriptPlaysALevelToItsResult) {
    const std::string dir = TempDir();
    const std::string script = WriteScript(dir,
                                           "# one level by hand\n"
                                           "tap\n"
                                           "swipe left\nswipe up\nswipe right\nswipe down\n"
                                           "dump\n"
                                           "fight\n"
                                           "until end 120\n"
                                           "dump\n");
    RunResult r = RunGame("--seed 5 --script " + script, dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 3u) << r.Errors;
    const nlohmann::json before = nlohmann::json::parse(r.Lines[0]);
    ASSERT_EQ(before["board"].size(), 4u);
    int blocks = 0, points = 0;
    for (const auto& row : before["board"]) {
        ASSERT_EQ(row.size(), 4u);
        for (const auto& cell : row)
            if (!cell.is_null()) {
                ++blocks;
                ASSERT_TRUE(cell.contains("type") && cell.contains("weapon") && cell.contains("grade")) << cell;
                points += 1 << cell["grade"].get<int>();
            }
    }
    // Merges take blocks away and swipes add one each: the board holds at least one, and the
    // army's number is the points of the blocks it shows.
    EXPECT_GE(blocks, 1);
    EXPECT_EQ(before["friend_points"].get<int>(), points);
    EXPECT_GT(before["enemy_alive"].get<int>(), 0);
    EXPECT_GE(before["friend_alive"].get<int>(), 4);
    EXPECT_EQ(before["panels"], nlohmann::json::array({"PanelGame"}));
    // Every living soldier is listed where it stands; on the board they wait frozen, the enemies
    // in their rows in front of the board (its far edge is at z = 6).
    ASSERT_EQ(before["friends"].size(), before["friend_alive"].get<size_t>());
    ASSERT_EQ(before["enemies"].size(), before["enemy_alive"].get<size_t>());
    for (const auto& soldier : before["enemies"]) {
        EXPECT_EQ(soldier["state"], "None") << soldier;
        EXPECT_TRUE(soldier["at"][2].is_number() && soldier["at"][2].get<double>() < 5.0) << soldier;
    }

    const nlohmann::json level = nlohmann::json::parse(r.Lines[1]);
    EXPECT_EQ(level["level"], 1);
    EXPECT_EQ(level["swipes"], 4);
    EXPECT_GE(level["friend_points"].get<int>(), before["friend_points"].get<int>());

    const nlohmann::json after = nlohmann::json::parse(r.Lines[2]);
    EXPECT_TRUE(after["friend_alive"] == 0 || after["enemy_alive"] == 0) << r.Lines[2];
}

// The game-time limit, or a script's wait for the end, running out while a level is in play is a
// failure with one line naming the level, its phase and who is still alive; a run that never left
// the main panel was not mid-level.
TEST_F(HeadlessRunTest, LevelNotEndedInTheTimeGivenExitsWithThree) {
    struct Case {
        const char* Script;
        const char* Options;
        int Code;
        const char* Within;  // the limit and the phase the line names
        const char* Enemies = "[1-9][0-9]*";  // the living enemies it counts
    };
    const Case cases[] = {
        {"wait 1\n", "--max-sim-seconds 3", 0, nullptr},
        {"until end 1\n", "", 0, nullptr},
        {"tap\nswipe left\nuntil end 1000\n", "--max-sim-seconds 10", 3, "10 s of game time: phase board"},
        {"tap\nfight\nuntil end 1000\n", "--max-sim-seconds 4", 3, "4 s of game time: phase battle"},
        {"tap\nfight\nuntil end 3\nwait 100\n", "--max-sim-seconds 50", 3,
         "the 3 s of script line 3: phase battle"},
        // Four swipes win the first level: the last enemy falls at about 41 s and the soldiers are
        // through the door at about 47 s.
        {"tap\nswipe left\nswipe up\nswipe right\nswipe down\nfight\nuntil end 1000\n", "--max-sim-seconds 44", 3,
         "44 s of game time: phase march to the door", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Options) + " " + c.Script);
        const std::string dir = TempDir();
        RunResult r =
            RunGame(std::string("--seed 1 ") + c.Options + " --script " + WriteScript(dir, c.Script), dir);
        EXPECT_EQ(r.Code, c.Code) << r.Errors;
        EXPECT_TRUE(r.Lines.empty());
        if (!c.Within) {
            EXPECT_EQ(r.Errors.find("did not end"), std::string::npos) << r.Errors;
            continue;
        }
        const std::regex line(std::string("gridlegion: level 1 did not end within ") + c.Within +
                              ", living soldiers [1-9][0-9]* friendly, " + c.Enemies + " enemy\n");
        EXPECT_TRUE(std::regex_search(r.Errors, line)) << r.Errors;
        EXPECT_EQ(std::count(r.Errors.begin(), r.Errors.end(), '\n'), 1) << r.Errors;
    }
}

// The "[Audio] play NAME" lines of a run's log, in order.
std::vector<std::string> SoundsIn(const std::string& pLogPath) {
    std::vector<std::string> names;
    std::ifstream in(pLogPath);
    const std::string marker = "I [Audio] play ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(marker, 0) == 0) names.push_back(line.substr(marker.size()));
    return names;
}

TEST_F(HeadlessRunTest, ALevelIsHeardInOrderAndNothingPlaysWithTheSoundOff) {
    const std::string script = "tap\nswipe left\nswipe up\nswipe right\nswipe down\nfight\nuntil end 120\n";
    const std::string dir = TempDir();
    RunResult r = RunGame("--seed 5 --log " + dir + "/log.txt --script " + WriteScript(dir, script), dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 1u);
    ASSERT_EQ(nlohmann::json::parse(r.Lines[0])["result"], "win") << r.Lines[0];
    const std::vector<std::string> heard = SoundsIn(dir + "/log.txt");
    ASSERT_FALSE(heard.empty());
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "Music_Menu");  // the title screen's own track, then the battle's
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Music_Battle"), heard.end());
    // Each of these in turn, with anything between them.
    const std::vector<std::string> story{"Click", "Swipe", "Merge", "Fight", "Kick_Normal", "Enemy_Die", "Kick_Door", "Win"};
    auto at = heard.begin();
    for (const std::string& name : story) {
        at = std::find(at, heard.end(), name);
        ASSERT_NE(at, heard.end()) << name << " missing or out of order";
    }
    EXPECT_EQ(heard.back(), "Win");

    // The saved switch off: the same level makes no sound at all.
    const std::string quiet = TempDir();
    ASSERT_TRUE(eng::Preferences::Open(quiet + "/data"));
    eng::Preferences::SetInt("FirstIn", 1);
    eng::Preferences::SetInt("ToggleSound", 0);
    ASSERT_TRUE(eng::Preferences::Save());
    eng::Preferences::Close();
    RunResult off = RunGame("--seed 5 --log " + quiet + "/log.txt --script " + WriteScript(quiet, script), quiet);
    ASSERT_EQ(off.Code, 0) << off.Errors;
    EXPECT_EQ(off.Lines, r.Lines);
    EXPECT_TRUE(SoundsIn(quiet + "/log.txt").empty());
}

// Players get Settings alone; QA asks for the debug panel on the command line.
TEST_F(HeadlessRunTest, SettingsOpensTheDebugPanelOnlyForDebugRuns) {
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"", nlohmann::json::array({"PanelMain", "PanelSettings"})},
        {"--debug ", nlohmann::json::array({"PanelMain", "PanelSettings", "PanelDebug"})},
    };
    for (const auto& [option, panels] : cases) {
        const std::string dir = TempDir();
        const RunResult r =
            RunGame(std::string(option) + "--script " + WriteScript(dir, "click PanelMain/BtnSettings\ndump\n"), dir);
        ASSERT_EQ(r.Code, 0) << r.Errors;
        ASSERT_EQ(r.Lines.size(), 1u) << option;
        EXPECT_EQ(nlohmann::json::parse(r.Lines[0])["panels"], panels) << option;
    }
}

TEST_F(HeadlessRunTest, SettingsAndDebugPanelsAnswerClicksAndTyping) {
    const std::string dir = TempDir();
    const std::string script = WriteScript(dir,
                                           "click PanelMain/BtnSettings\n"
                                           "click PanelSettings/Window/TglVibrate\n"
                                           "dump\n"
                                           "type PanelDebug/Window/IptLevel 4\n"
                                           "click PanelDebug/Window/BtnRestart\n"
                                           "wait 0.1\n"
                                           "dump\n"
                                           "quit\n"
                                           "dump\n");
    RunResult r = RunGame("--debug --script " + script, dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 2u) << r.Errors;
    EXPECT_EQ(nlohmann::json::parse(r.Lines[0])["panels"],
              nlohmann::json::array({"PanelMain", "PanelSettings", "PanelDebug"}));
    // The restart reloaded the battle scene on its main panel.
    EXPECT_EQ(nlohmann::json::parse(r.Lines[1])["panels"], nlohmann::json::array({"PanelMain"}));
    ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
    EXPECT_EQ(eng::Preferences::GetInt("ToggleVibrate", -1), 0);
    EXPECT_EQ(eng::Preferences::GetInt("CurLevel", -1), 4);
}

// --version shows the identifier made at build time, the one saved data is keyed on (so a new
// build is an update); --build-id replaces it.
TEST_F(HeadlessRunTest, VersionShowsTheBuildIdentifierThatSavedDataIsKeyedOn) {
    const std::string dir = TempDir();
    const RunResult version = RunGame("--version", dir);
    ASSERT_EQ(version.Code, 0) << version.Errors;
    ASSERT_EQ(version.Lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(version.Lines[0], m, std::regex(R"(gridlegion (\S+) \(build (\S+)\))")))
        << version.Lines[0];
    const std::string build = m[2].str();
    EXPECT_EQ(build.rfind(m[1].str() + "+", 0), 0u) << "the identifier starts with the version: " << build;
    EXPECT_NE(build, m[1].str() + "+") << "and carries more than the version";

    ASSERT_EQ(RunGame("--script " + WriteScript(dir, "quit\n"), dir).Code, 0);
    ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
    EXPECT_EQ(eng::Preferences::GetInt(build, 0), 1);
    eng::Preferences::Close();

    const RunResult given = RunGame("--build-id nightly-7 --version", dir);
    ASSERT_EQ(given.Lines.size(), 1u);
    EXPECT_EQ(given.Lines[0], "gridlegion " + m[1].str() + " (build nightly-7)");
}

// The script's focus lines stand for the player leaving and coming back: leaving clears the
// reminders and prepares a fresh set of seven, coming back clears them again.
TEST_F(HeadlessRunTest, FocusLinesClearAndPrepareTheReminders) {
    const std::string dir = TempDir();
    const std::string log = dir + "/log.txt";
    const RunResult r = RunGame("--now 2026-04-10T14:00:00 --log " + log + " --script " +
                                    WriteScript(dir, "focus off\nwait 1\nfocus on\nquit\n"),
                                dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.find("local notifications") != std::string::npos || l.find("reminder at") != std::string::npos)
            lines.push_back(l);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), "I Clear all local notifications");
    EXPECT_EQ(lines[1].rfind("I [LocalNotificationManager] reminder at 2026-04-11 14:00:", 0), 0u) << lines[1];
    EXPECT_EQ(lines.back(), "I Clear all local notifications");
}

// Leaving during a fight holds it: a minute away ends no level, and back in front the fight ends
// exactly as it does when nobody leaves.
TEST_F(HeadlessRunTest, AFightStandsStillWhileTheGameIsAwayAndEndsAsIfNeverLeft) {
    nlohmann::json away;
    ASSERT_NO_FATAL_FAILURE(FightWithAndWithout("focus off\nwait 60\ndump\nfocus on\n", away));
    EXPECT_GT(away.at("friend_alive").get<int>(), 0);
    EXPECT_GT(away.at("enemy_alive").get<int>(), 0);
}

// The pause panel holds a fight as leaving does: a minute on it ends no level, fight and swipes
// are refused meanwhile, and after resume the fight ends exactly as it does without a pause.
TEST_F(HeadlessRunTest, APausedFightStandsStillAndEndsAsIfNeverPaused) {
    nlohmann::json held;
    ASSERT_NO_FATAL_FAILURE(
        FightWithAndWithout("click PanelGame/BtnPause\nwait 60\nfight\ndump\nclick PanelPause/BtnResume\n", held));
    EXPECT_EQ(held.at("panels").back(), "PanelPause");
    EXPECT_GT(held.at("friend_alive").get<int>(), 0);
    EXPECT_GT(held.at("enemy_alive").get<int>(), 0);
}

// Home from the pause panel leaves the level for the main panel of the same level, and the time
// runs again there: the next level plays and its board takes swipes.
TEST_F(HeadlessRunTest, HomeFromThePausePanelGoesBackToTheMainPanel) {
    const std::string dir = TempDir();
    const RunResult r = RunGame("--seed 5 --script " +
                                    WriteScript(dir, "tap\nswipe left\nclick PanelGame/BtnPause\nswipe up\n"
                                                     "dump\nclick PanelPause/BtnHome\nwait 1\ndump\n"
                                                     "tap\nswipe up\nfight\nuntil end 300\nquit\n"),
                                dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    ASSERT_EQ(r.Lines.size(), 3u) << r.Errors;
    const nlohmann::json paused = nlohmann::json::parse(r.Lines[0]);
    EXPECT_EQ(paused.at("panels"), nlohmann::json::parse(R"(["PanelGame","PanelPause"])"));
    EXPECT_NE(r.Errors.find("the board takes no swipe"), std::string::npos) << r.Errors;
    const nlohmann::json home = nlohmann::json::parse(r.Lines[1]);
    EXPECT_EQ(home.at("panels"), nlohmann::json::parse(R"(["PanelMain"])"));
    const nlohmann::json result = nlohmann::json::parse(r.Lines[2]);
    EXPECT_EQ(result.at("level"), 1);
    EXPECT_EQ(result.at("swipes"), 1);
}

// Leaving and coming back is no move in the game: the blocks that spawn after it are the ones that
// spawn without it.
TEST_F(HeadlessRunTest, LeavingChangesNoDrawOfTheGame) {
    auto boards = [&](const std::string& pAway) {
        const std::string dir = TempDir();
        const RunResult r = RunGame("--seed 9 --script " +
                                        WriteScript(dir, "tap\n" + pAway +
                                                             "swipe left\ndump\nswipe up\ndump\nswipe right\ndump\n"
                                                             "swipe down\ndump\nquit\n"),
                                    dir);
        EXPECT_EQ(r.Code, 0) << r.Errors;
        return r.Lines;
    };
    const std::vector<std::string> stayed = boards("");
    EXPECT_EQ(stayed.size(), 4u);
    EXPECT_EQ(boards("focus off\nwait 1\nfocus on\nfocus off\nfocus on\n"), stayed);
}

TEST_F(HeadlessRunTest, MalformedScriptStopsBeforeTheRunWithItsLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap\nwait\n", "line 2"},          {"tap\n\n# note\nswipe sideways\n", "line 4"},
        {"until end soon\n", "line 1"},     {"jump\n", "line 1"},
        {"wait -1\n", "line 1"},            {"click\n", "line 1"},
        // Bounds that a run could never reach, and a line that would drive the terminal.
        {"tap\nwait 1e300\n", "line 2"},   {"until end 3601\n", "line 1"},
        {"wait nan\n", "line 1"},          {"wait inf\n", "line 1"},
        {"\x1b[2J\x1b]0;owned\x07\n", "line 1: unknown command '\\x1B[2J\\x1B]0;owned\\x07'"},
        {"focus\n", "line 1"},             {"focus away\n", "line 1"},
    };
    for (auto [text, where] : cases) {
        const std::string dir = TempDir();
        RunResult r = RunGame("--script " + WriteScript(dir, text), dir);
        EXPECT_EQ(r.Code, 2) << text;
        EXPECT_NE(r.Errors.find(where), std::string::npos) << r.Errors;
        EXPECT_EQ(r.Errors.find('\x1b'), std::string::npos);
        EXPECT_TRUE(r.Lines.empty());
    }
}

TEST_F(HeadlessRunTest, OptionValuesOutsideTheirRangeStopBeforeTheRun) {
    for (const char* args : {"--ad-fill nan", "--ad-fill inf", "--ad-fill 1.5", "--ad-fill -0.1", "--ad-fill 0x"}) {
        const std::string dir = TempDir();
        RunResult r = RunGame(std::string("--bot greedy --levels 1 ") + args, dir);
        EXPECT_EQ(r.Code, 2) << args;
        EXPECT_NE(r.Errors.find("--ad-fill"), std::string::npos) << r.Errors;
        EXPECT_TRUE(r.Lines.empty());
    }
    EXPECT_EQ(RunGame("--bot greedy --levels 1 --ad-fill 0.5", TempDir()).Code, 0);
    // Every number option reads its value the same way: plain decimal digits (and a fraction where
    // one makes sense), nothing around them. --max-sim-seconds once took what the others refused.
    const std::pair<const char*, const char*> numbers[] = {
        {"--max-sim-seconds 0x10", "--max-sim-seconds"}, {"--max-sim-seconds +5", "--max-sim-seconds"},
        {"--max-sim-seconds ' 5'", "--max-sim-seconds"}, {"--max-sim-seconds 1e3", "--max-sim-seconds"},
        {"--max-sim-seconds '5 '", "--max-sim-seconds"}, {"--max-sim-seconds .5", "--max-sim-seconds"},
        {"--ad-fill +0.5", "--ad-fill"},                 {"--ad-fill ' 0.5'", "--ad-fill"},
        {"--ad-fill 5e-1", "--ad-fill"},                 {"--seed +5", "--seed"},
        {"--seed ' 5'", "--seed"},                       {"--seed 0x10", "--seed"},
        {"--levels 1.0", "--levels"},                    {"--levels 99999999999", "--levels"},
        {"--jobs 0", "--jobs"},                          {"--window ' 540x960'", "--window"},
        {"--window +540x960", "--window"},               {"--seed 18446744073709551616", "--seed"},
    };
    for (auto [args, option] : numbers) {
        RunResult r = RunGame(std::string("--bot greedy --levels 1 ") + args, TempDir());
        EXPECT_EQ(r.Code, 2) << args;
        EXPECT_NE(r.Errors.find(option), std::string::npos) << args << ": " << r.Errors;
        EXPECT_TRUE(r.Lines.empty()) << args;
    }
    for (const char* args : {"--max-sim-seconds 2000.5", "--max-sim-seconds 0", "--seed 18446744073709551615"})
        EXPECT_EQ(RunGame(std::string("--bot greedy --levels 1 ") + args, TempDir()).Code, 0) << args;
    // Numbers past an int were read with sscanf, whose overflow is undefined.
    for (const char* args : {"--window 99999999999x960", "--window 540x99999999999", "--window 20000x960",
                             "--window 540x960x2", "--balance 1 --shard 99999999999/1", "--balance 1 --shard 1/2/3"}) {
        RunResult r = RunGame(args, TempDir());
        EXPECT_EQ(r.Code, 2) << args;
        EXPECT_NE(r.Errors.find(std::string(args).find("--window") == 0 ? "--window" : "--shard"), std::string::npos)
            << r.Errors;
    }
}

// Input files that are not files: a pipe without a writer used to hang the start-up, /dev/zero
// to read until memory ran out. Each is refused at once, naming the file, with exit 2.
TEST_F(HeadlessRunTest, AScriptOrReplayThatIsNoRegularFileIsRefused) {
    const std::string dir = TempDir();
    ASSERT_EQ(RunCommand("mkfifo " + dir + "/pipe", dir).Code, 0);
    const std::string cases[] = {"--script " + dir + "/pipe", "--script /dev/zero", "--replay " + dir + "/pipe",
                                 "--replay /dev/zero"};
    for (const std::string& args : cases) {
        RunResult r = RunGame(args, dir);
        EXPECT_EQ(r.Code, 2) << args;
        EXPECT_NE(r.Errors.find("is not a regular file"), std::string::npos) << args << ": " << r.Errors;
    }
}

// Files the run writes, named by the user or found in the data folder, that are FIFOs: the open
// used to wait for a reader for ever, before the first frame. Each is refused, naming the file.
// (The time limit only keeps a broken build from hanging the test run.)
TEST_F(HeadlessRunTest, AFifoWhereAFileIsWrittenIsRefused) {
    const std::string dir = TempDir();
    ASSERT_EQ(RunCommand("mkfifo " + dir + "/pipe && mkdir -p " + dir + "/data && mkfifo " + dir +
                             "/data/analytics.jsonl",
                         dir)
                  .Code,
              0);
    std::ofstream(dir + "/runs.jsonl")
        << R"({"level":1,"seed":1,"result":"win","sim_seconds":30.0,"fight_seconds":20.0,"swipes":4,"friend_points":20,"enemy_points":10})"
        << "\n";
    const std::string game = "timeout 20 " + std::string(GL_APP_BINARY) + " --headless --assets " + GL_SOURCE_ASSETS +
                             " --data-dir " + dir + "/data ";
    struct Case {
        std::string Args;
        int Code;
        std::string Line;
    };
    const Case cases[] = {
        {"--bot greedy --levels 1 --log " + dir + "/pipe", 2,
         "gridlegion: cannot write the log file " + dir + "/pipe: is not a regular file\n"},
        {"--balance-merge " + dir + "/runs.jsonl --balance-report " + dir + "/pipe", 1,
         "gridlegion: " + dir + "/pipe: cannot write the report: is not a regular file\n"},
        {"--bot greedy --levels 1", 0,
         "W [AnalyticsLog] cannot write " + dir + "/data/analytics.jsonl: is not a regular file\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunCommand(game + c.Args, dir);
        EXPECT_EQ(r.Code, c.Code) << c.Args << ": " << r.Errors;
        EXPECT_NE(r.Errors.find(c.Line), std::string::npos) << c.Args << ": " << r.Errors;
    }
}

// Where saved data goes when no --data-dir is given. An empty --data-dir once played on the real
// save, a relative XDG_DATA_HOME was taken from the working folder (the XDG rules say to ignore
// it), and with no HOME the save landed in whatever folder the game started in.
TEST_F(HeadlessRunTest, TheDataFolderIsChosenByTheXdgRulesOrRefused) {
    const std::string dir = TempDir();
    // Started in dir with only the environment given (and the rest of the command line).
    auto game = [&](const std::string& pEnvironment, const std::string& pArgs = "") {
        return RunCommand("cd " + dir + " && env -u HOME -u XDG_DATA_HOME " + pEnvironment + " " + GL_APP_BINARY +
                              " --headless --assets " + GL_SOURCE_ASSETS + " --bot greedy --levels 1" + pArgs,
                          dir);
    };
    const std::string home = "HOME=" + dir + "/home";
    const RunResult empty = game(home, " --data-dir ''");
    EXPECT_EQ(empty.Code, 2) << empty.Errors;
    EXPECT_NE(empty.Errors.find("--data-dir"), std::string::npos) << empty.Errors;
    EXPECT_FALSE(std::filesystem::exists(dir + "/home")) << "the real save is left alone";

    const RunResult relative = game(home + " XDG_DATA_HOME=relative");
    EXPECT_EQ(relative.Code, 0) << relative.Errors;
    EXPECT_TRUE(std::filesystem::exists(dir + "/home/.local/share/gridlegion/prefs.sqlite3"));
    const RunResult absolute = game("XDG_DATA_HOME=" + dir + "/xdg");
    EXPECT_EQ(absolute.Code, 0) << absolute.Errors;
    EXPECT_TRUE(std::filesystem::exists(dir + "/xdg/gridlegion/prefs.sqlite3"));

    const RunResult homeless = game("XDG_DATA_HOME=relative");
    EXPECT_EQ(homeless.Code, 1) << homeless.Errors;
    EXPECT_EQ(homeless.Errors, "gridlegion: no folder for saved data: HOME is not set; choose one with --data-dir DIR "
                               "(or set XDG_DATA_HOME to an absolute path)\n");
    EXPECT_TRUE(homeless.Lines.empty());
    for (const char* stray : {"/relative", "/gridlegion-data"})
        EXPECT_FALSE(std::filesystem::exists(dir + stray)) << stray;
}

// A TMPDIR that names no folder threw out of the sweep's scratch folder (an abort); the standard
// place for temporary files serves instead.
TEST_F(HeadlessRunTest, ATemporaryFolderThatIsNoFolderIsNoCrash) {
    const std::string dir = TempDir();
    const RunResult r = RunCommand("TMPDIR=" + dir + "/no-such-folder " + GL_APP_BINARY + " --headless --assets " +
                                       GL_SOURCE_ASSETS + " --data-dir " + dir + "/data --balance 1 --shard 1/25",
                                   dir);
    EXPECT_EQ(r.Code, 0) << r.Errors;
    EXPECT_EQ(r.Lines.size(), 1u) << r.Errors;
}

// A second copy on a data folder in use refuses to start (it would interleave its saves with
// the first one's); so does a run whose data folder cannot be used. One line each, status 1.
TEST_F(HeadlessRunTest, ADataFolderInUseOrUnusableStopsTheRunWithOneLine) {
    const std::string dir = TempDir();
    ASSERT_TRUE(eng::Preferences::Open(dir + "/data"));
    RunResult busy = RunGame("--bot greedy --levels 1", dir);
    EXPECT_EQ(busy.Code, 1);
    EXPECT_EQ(busy.Errors, "gridlegion: another instance is using " + dir + "/data\n");
    EXPECT_TRUE(busy.Lines.empty());
    eng::Preferences::Close();

    const std::string notFolder = TempDir();
    std::ofstream(notFolder + "/data") << "x";  // a file where the folder should be
    const std::string loop = TempDir();
    std::filesystem::create_symlink("data", loop + "/data");  // a link to itself
    for (const std::string& bad : {notFolder, loop}) {
        RunResult r = RunGame("--bot greedy --levels 1", bad);
        EXPECT_EQ(r.Code, 1) << r.Errors;
        EXPECT_EQ(r.Errors.rfind("gridlegion: cannot use the data folder: ", 0), 0u) << r.Errors;
        EXPECT_EQ(std::count(r.Errors.begin(), r.Errors.end(), '\n'), 1) << r.Errors;
    }
}

// Without --data-dir the saves stay under the data home while replays and the event log go under
// the state home; what an older version left with the saves moves there once.
TEST_F(HeadlessRunTest, ReplaysAndTheEventLogLiveUnderTheStateHome) {
    namespace fs = std::filesystem;
    const std::string dir = TempDir();
    const std::string data = dir + "/share/gridlegion", state = dir + "/state/gridlegion";
    fs::create_directories(data + "/replays");
    std::ofstream(data + "/analytics.jsonl") << "{\"old\":1}\n";
    std::ofstream(data + "/replays/session-old.txt") << "replay 1\n";
    const std::string env = "HOME=" + dir + " XDG_DATA_HOME=" + dir + "/share XDG_STATE_HOME=" + dir + "/state ";
    // A level that does not end in its time leaves its replay with the state.
    const RunResult r = RunCommand(env + GL_APP_BINARY + " --headless --assets " + GL_SOURCE_ASSETS +
                                       " --seed 3 --bot greedy --max-sim-seconds 5",
                                   dir);
    EXPECT_EQ(r.Code, 3) << r.Errors;
    EXPECT_TRUE(fs::exists(data + "/prefs.sqlite3"));
    EXPECT_FALSE(fs::exists(data + "/analytics.jsonl"));
    EXPECT_FALSE(fs::exists(data + "/replays"));
    std::ifstream log(state + "/analytics.jsonl");
    std::string first, second;
    std::getline(log, first);
    EXPECT_EQ(first, "{\"old\":1}");
    EXPECT_TRUE(std::getline(log, second));  // this run's events follow the old ones
    EXPECT_TRUE(fs::exists(state + "/replays/session-old.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(state + "/replays"), fs::directory_iterator{}), 2);
    // With --data-dir everything stays in that folder.
    const RunResult own = RunCommand(env + GL_APP_BINARY + " --headless --assets " + GL_SOURCE_ASSETS +
                                         " --data-dir " + dir + "/own --seed 3 --bot greedy --max-sim-seconds 5",
                                     dir);
    EXPECT_EQ(own.Code, 3) << own.Errors;
    EXPECT_TRUE(fs::exists(dir + "/own/analytics.jsonl"));
    EXPECT_TRUE(fs::exists(dir + "/own/replays"));
}

}  // namespace
