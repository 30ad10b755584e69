#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class ReplayTest : public testsupport::EngineTest {};

std::string Write(const std::string& pPath, const std::string& pText) {
    std::ofstream(pPath) << pText;
    return pPath;
}

std::vector<std::string> ReplaysIn(const std::string& pDataDir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(pDataDir + "/replays", ec))
        files.push_back(e.path().string());
    return files;
}

// A session in a real window at the display's own pace (so every frame's step differs), played
// by a script with a pause in it, then its replay headless: the same level results and the same
// state in the pause and at the end.
TEST_F(ReplayTest, WindowSessionReplaysHeadlessToTheSameResultsAndState) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string dir = TempDir();
    const std::string script = Write(dir + "/script.txt",
                                     "tap\nswipe left\nclick PanelGame/BtnPause\nwait 1\ndump\n"
                                     "click PanelPause/BtnResume\nswipe up\nswipe right\nfight\nwait 3\ndump\nquit\n");
    const RunResult window = RunCommand("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x1000x24' " +
                                            std::string(GL_APP_BINARY) + " --assets " + GL_SOURCE_ASSETS +
                                            " --data-dir " + dir + "/data --seed 6 --script " + script,
                                        dir);
    if (window.Code == 1 && window.Errors.find("cannot") != std::string::npos)
        GTEST_SKIP() << "no window here: " << window.Errors;
    ASSERT_EQ(window.Code, 0) << window.Errors;
    ASSERT_FALSE(window.Lines.empty());
    EXPECT_NE(window.Lines[0].find("PanelPause"), std::string::npos) << window.Lines[0];
    const std::vector<std::string> replays = ReplaysIn(dir + "/data");
    ASSERT_EQ(replays.size(), 1u);

    const RunResult replay = RunGame("--replay " + replays[0], dir);
    ASSERT_EQ(replay.Code, 0) << replay.Errors;
    EXPECT_EQ(replay.Lines, window.Lines);
    // The playback kept its hands off the saved data.
    EXPECT_EQ(ReplaysIn(dir + "/data").size(), 1u);
}

constexpr const char* HEADER = "replay 1\nseed 5\nnow 2026-01-05T10:00:00\nbuild-id \"test\"\n";
// The main panel takes a tap anywhere; the level's board then waits for a swipe.
constexpr const char* START = "frames 30 0.0166666675\npress 540 960\nframe 0.0166666675\nrelease 540 960\n"
                              "frames 90 0.0166666675\n";

nlohmann::json LastDump(const RunResult& pRun) { return nlohmann::json::parse(pRun.Lines.back()); }

// A mouse drag in the replay is the swipe the window made of it, taken at the move that went far
// enough: the board ends as after the arrow key in that frame, whether or not the button is let go,
// and not as without either.
TEST_F(ReplayTest, PointerDragsPlayBackAsTheSwipesTheyWere) {
    const std::string dir = TempDir();
    auto play = [&](const std::string& pInput) {
        const std::string file = Write(dir + "/r.txt", std::string(HEADER) + "pref \"CurLevel\" int 2\n" + START +
                                                           pInput + "frames 90 0.0166666675\ndump\nframe 0.01\n");
        RunResult r = RunGame("--replay " + file, dir);
        EXPECT_EQ(r.Code, 0) << r.Errors;
        return r;
    };
    // Canvas units grow upwards.
    const RunResult drag = play("press 540 1000\nframe 0.0166666675\nmove 540 1200\nframe 0.0166666675\n"
                                "move 540 1450\nframe 0.0166666675\nrelease 540 1500\n");
    const RunResult held = play("press 540 1000\nframe 0.0166666675\nmove 540 1200\nframe 0.0166666675\n"
                                "move 540 1450\nframe 0.0166666675\n");
    const RunResult key = play("frame 0.0166666675\nswipe up\nframes 2 0.0166666675\n");
    const RunResult none = play("frames 3 0.0166666675\n");
    ASSERT_FALSE(drag.Lines.empty());
    ASSERT_FALSE(key.Lines.empty());
    ASSERT_FALSE(held.Lines.empty());
    ASSERT_FALSE(none.Lines.empty());
    EXPECT_EQ(LastDump(drag)["panels"], nlohmann::json::array({"PanelGame"}));
    EXPECT_EQ(LastDump(drag)["board"], LastDump(key)["board"]);
    EXPECT_EQ(LastDump(held)["board"], LastDump(key)["board"]);
    EXPECT_NE(LastDump(drag)["board"], LastDump(none)["board"]);
}

// The window leaving in the middle of a fight plays back as the pause it was: a minute of frames
// away ends no level, and the fight then ends as it does when nobody leaves.
TEST_F(ReplayTest, FocusChangesPlayBackAsThePauseTheyWere) {
    const std::string dir = TempDir();
    auto play = [&](const std::string& pAway) {
        const std::string file =
            Write(dir + "/r.txt", std::string(HEADER) + START + "swipe up\nframes 60 0.0166666675\nfight\n" +
                                      "frames 120 0.0166666675\n" + pAway + "frames 4800 0.0166666675\ndump\n" +
                                      "frame 0.0166666675\n" + (pAway.empty() ? "" : "focus on\nminimized off\n") +
                                      "frames 4800 0.0166666675\n");
        RunResult r = RunGame("--replay " + file, dir);
        EXPECT_EQ(r.Code, 0) << r.Errors;
        return r;
    };
    const RunResult stayed = play("");
    const RunResult left = play("focus off\nminimized on\n");
    ASSERT_EQ(stayed.Lines.size(), 2u);
    ASSERT_EQ(left.Lines.size(), 2u);
    EXPECT_TRUE(nlohmann::json::parse(stayed.Lines[0]).contains("result"));  // ended before the dump
    EXPECT_EQ(nlohmann::json::parse(left.Lines[0]).at("panels"), nlohmann::json::array({"PanelGame"}));
    EXPECT_EQ(left.Lines[1], stayed.Lines[0]);
}

// A pause in the middle of a fight plays back as it was made, by Escape or by the pause button
// and the panel's resume button under the pointer: eighty seconds of frames on the pause panel end no
// level, and the fight then ends as it does without a pause.
TEST_F(ReplayTest, APausePlaysBackByKeyOrByPointer) {
    const std::string dir = TempDir();
    auto play = [&](const std::string& pPause, const std::string& pResume) {
        const std::string file =
            Write(dir + "/r.txt", std::string(HEADER) + START + "swipe up\nframes 60 0.0166666675\nfight\n" +
                                      "frames 120 0.0166666675\n" + pPause + "frames 4800 0.0166666675\ndump\n" +
                                      "frame 0.0166666675\n" + pResume + "frames 4800 0.0166666675\n");
        RunResult r = RunGame("--replay " + file, dir);
        EXPECT_EQ(r.Code, 0) << r.Errors;
        return r;
    };
    // The pause button in the top left corner, the resume button in the middle (canvas units).
    auto tap = [](int pX, int pY) {
        const std::string at = std::to_string(pX) + " " + std::to_string(pY) + "\n";
        return "press " + at + "frame 0.0166666675\nrelease " + at;
    };
    const RunResult stayed = play("", "");
    const RunResult byKey = play("escape\n", "escape\n");
    const RunResult byPointer = play(tap(70, 1858), tap(540, 970));
    ASSERT_EQ(stayed.Lines.size(), 2u);
    EXPECT_TRUE(nlohmann::json::parse(stayed.Lines[0]).contains("result"));  // ended before the dump
    // The person's one swipe counts as a bot's would.
    EXPECT_EQ(nlohmann::json::parse(stayed.Lines[0]).at("swipes"), 1);
    for (const RunResult* paused : {&byKey, &byPointer}) {
        ASSERT_EQ(paused->Lines.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(paused->Lines[0]).at("panels"),
                  nlohmann::json::array({"PanelGame", "PanelPause"}));
        EXPECT_EQ(paused->Lines[1], stayed.Lines[0]);
    }
}

// The keyboard's focus plays back as it moved: Enter on the main panel starts the level; the
// focus moved up to Settings and pressed opens them; Escape there asks before leaving.
TEST_F(ReplayTest, FocusMovesAndPressesPlayBackAsTheyWere) {
    const std::string dir = TempDir();
    struct Case {
        const char* Input;
        nlohmann::json Panels;
    };
    const Case cases[] = {
        {"confirm\n", {"PanelGame"}},
        {"focus-move up\nconfirm\n", {"PanelMain", "PanelSettings"}},
        {"focus-next\nfocus-previous\nfocus-previous\nconfirm\n", {"PanelMain", "PanelSettings"}},
        {"escape\n", {"PanelMain", "PanelQuit"}},
    };
    for (const Case& c : cases) {
        const std::string file = Write(dir + "/r.txt", std::string(HEADER) + "frames 30 0.0166666675\n" + c.Input +
                                                           "frames 30 0.0166666675\ndump\nframe 0.01\n");
        const RunResult r = RunGame("--replay " + file, dir);
        ASSERT_EQ(r.Code, 0) << r.Errors;
        ASSERT_FALSE(r.Lines.empty()) << c.Input;
        EXPECT_EQ(LastDump(r)["panels"], c.Panels) << c.Input;
    }
}

std::string LineWith(const std::string& pText, const std::string& pPart) {
    std::istringstream in(pText);
    for (std::string line; std::getline(in, line);)
        if (line.find(pPart) != std::string::npos) return line;
    return {};
}

// A run stopped by the game-time limit in the middle of a level keeps its replay beside the log,
// and that one file plays the same stop again: the same results, the same line naming the level.
TEST_F(ReplayTest, ARunThatDidNotEndLeavesAReplayThatStopsTheSameWay) {
    const std::string dir = TempDir();
    const RunResult hung =
        RunGame("--seed 3 --bot greedy --levels 3 --max-sim-seconds 30 --log " + dir + "/run.log", dir);
    ASSERT_EQ(hung.Code, 3) << hung.Errors;
    ASSERT_TRUE(std::filesystem::exists(dir + "/run.log.replay")) << hung.Errors;

    const RunResult again = RunGame("--replay " + dir + "/run.log.replay", dir);
    EXPECT_EQ(again.Code, 3) << again.Errors;
    EXPECT_EQ(again.Lines, hung.Lines);
    EXPECT_FALSE(LineWith(hung.Errors, "did not end").empty()) << hung.Errors;
    EXPECT_EQ(LineWith(again.Errors, "did not end"), LineWith(hung.Errors, "did not end"));
}

// Every option that makes a run repeatable is written into the replay of a run that did not end,
// and playing that replay back takes each of them from it again: the same stop, the same results.
TEST_F(ReplayTest, EveryOptionOfTheRunIsRecordedAndPlayedBack) {
    const std::string setup =
        "--seed 7 --now 2026-05-01T10:00:00 --build-id test-build --lang fr --offline --ad-fill 0.25 "
        "--levels 2 --max-sim-seconds 25";
    struct Case {
        const char* Player;
        std::vector<std::string> Expected;
        bool NamesBot;  // a script plays in place of a bot the options also name
    };
    const Case cases[] = {
        {"--bot random", {"bot random"}, true},
        {"--bot greedy --script PLAY", {"script \"tap\"", "script \"swipe left\"", "script \"until end 3\""}, false},
    };
    for (const Case& c : cases) {
        const std::string run = TempDir();
        std::string player = c.Player;
        if (player.find("PLAY") != std::string::npos)
            player.replace(player.find("PLAY"), 4, Write(run + "/play.txt", "tap\nswipe left\nuntil end 3\n"));
        const RunResult hung = RunGame(setup + " " + player + " --log " + run + "/run.log", run);
        ASSERT_EQ(hung.Code, 3) << c.Player << ": " << hung.Errors;
        std::ifstream in(run + "/run.log.replay");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> expected = {"seed 7", "now 2026-05-01T10:00:00", "build-id \"test-build\"",
                                             "lang \"fr\"", "offline", "ad-fill 0.25", "levels 2",
                                             "max-sim-seconds 25"};
        expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
        for (const std::string& line : expected)
            EXPECT_NE(text.str().find("\n" + line + "\n"), std::string::npos) << c.Player << ": " << line;
        EXPECT_EQ(text.str().find("\nbot ") != std::string::npos, c.NamesBot) << c.Player;

        const RunResult again = RunGame("--replay " + run + "/run.log.replay", run);
        EXPECT_EQ(again.Code, 3) << c.Player << ": " << again.Errors;
        EXPECT_EQ(again.Lines, hung.Lines) << c.Player;
        EXPECT_EQ(LineWith(again.Errors, "did not end"), LineWith(hung.Errors, "did not end")) << c.Player;
    }
}

TEST_F(ReplayTest, AFileThatIsNotAReplayStopsBeforeTheRunWithItsLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"seed 5\n", "line 1"},
        {"replay 2\n", "line 1"},
        {"replay 1\nframes 0 0.016\n", "line 2"},
        {"replay 1\n# note\nframe 5\n", "line 3"},
        {"replay 1\npress 1 nan\n", "line 2"},
        {"replay 1\nswipe sideways\n", "line 2"},
        {"replay 1\npref \"CurLevel\" int 99999999999\n", "line 2"},
        {"replay 1\ntext \"unterminated\n", "line 2"},
        {"replay 1\nfight now\n", "line 2"},
        {"replay 1\nteleport 1 2\n", "line 2"},
        {"replay 1\nfocus\n", "line 2"},
        {"replay 1\nminimized maybe\n", "line 2"},
        // A clock that is no date once played on an unset clock; an unknown bot played with none.
        {"replay 1\nnow yesterday\n", "line 2: expected YYYY-MM-DDTHH:MM:SS"},
        {"replay 1\nseed 3\nnow 2027-02-30T07:39:54\n", "line 3: expected YYYY-MM-DDTHH:MM:SS"},
        {"replay 1\nnow 2027-01-03 07:39:54\n", "line 2"},
        {"replay 1\nbot evil\n", "line 2: unknown bot \"evil\" (greedy or random)"},
        // A few lines that would play for hours: at most a day of game time, and of frames.
        {"replay 1\nframes 1000000000 0.1\n", "line 2: the frames add up to more than 24 hours"},
        {"replay 1\nframes 86400 1\n# a day, and a frame more\nframe 0.5\n", "line 4: the frames add up"},
        {"replay 1\nframes 900000000 0\n", "line 2: the frames add up to more than 20736000 frames"},
        // An unknown line is quoted in printable form: it cannot drive the terminal.
        {"replay 1\n\x1b]0;owned\x07\n", "line 2: unknown line \"\\x1B]0;owned\\x07\""},
    };
    for (auto [text, where] : cases) {
        const std::string dir = TempDir();
        const RunResult r = RunGame("--replay " + Write(dir + "/bad.txt", text), dir);
        EXPECT_EQ(r.Code, 2) << text;
        EXPECT_NE(r.Errors.find(where), std::string::npos) << text << ": " << r.Errors;
        EXPECT_EQ(r.Errors.find('\x1b'), std::string::npos) << r.Errors;
        EXPECT_TRUE(r.Lines.empty()) << text;
    }
}

// A replay of hundreds of megabytes took gigabytes of memory and half a minute to read; one over
// the size limit is refused at once, with one line saying so.
TEST_F(ReplayTest, AReplayOverTheSizeLimitIsRefusedWithOneLine) {
    const std::string dir = TempDir();
    {
        std::ofstream out(dir + "/big.txt");
        out << "replay 1\n";
        const std::string comment = "# " + std::string(1022, 'x') + "\n";
        for (int i = 0; i < 33 * 1024; ++i) out << comment;
    }
    const RunResult r = RunGame("--replay " + dir + "/big.txt", dir);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Errors, "gridlegion: " + dir + "/big.txt: is larger than 32 MB\n");
}

}  // namespace
