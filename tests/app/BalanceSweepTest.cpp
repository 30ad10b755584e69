/*
 * Runs the game's balance sweep as a separate process and checks its printed table, its exit codes
 * and its HTML report. One test plays real levels and compares serial, multi-worker and sharded
 * runs. The others skip the playing and feed small handwritten result files to the merge, so the
 * expected numbers can be worked out by hand. The last test opens the report in Chromium, searches
 * the rendered DOM, then decodes a screenshot with a private static copy of stb_image.
 */
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class BalanceSweepTest : public testsupport::EngineTest {};

std::string Write(const std::string& pPath, const std::string& pText) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // game process reads it. An existing file is replaced.
    std::ofstream(pPath) << pText;
    return pPath;
}

bool OnPath(const std::string& pProgram) {
    // The shell's own lookup exits with 0 when it finds the program; its output is discarded to
    // keep the test log quiet.
    return std::system(("command -v " + pProgram + " >/dev/null 2>&1").c_str()) == 0;
}

// One seed keeps the sweep short; what is checked is that every way of splitting it adds up to
// the same table, digit for digit.
TEST_F(BalanceSweepTest, WorkersAndShardsThroughGnuParallelGiveTheSerialTable) {
    ASSERT_TRUE(OnPath("parallel")) << "GNU parallel is not installed";
    const std::string dir = TempDir();
    const RunResult serial = RunGame("--balance 1 --jobs 1", dir);
    ASSERT_EQ(serial.Code, 0) << serial.Errors;
    ASSERT_EQ(serial.Lines.size(), 26u) << serial.Errors;  // the header and levels 1 to 25

    const RunResult workers = RunGame("--balance 1 --jobs 4", dir);
    ASSERT_EQ(workers.Code, 0) << workers.Errors;
    // Lines are compared in order, so workers that finish out of turn must not change the order of
    // the rows.
    EXPECT_EQ(workers.Lines, serial.Lines);

    // GNU parallel puts 1 to 4 in place of each {}, so job 2 runs --shard 2/4 with its own data
    // folder and writes shard-2.jsonl. The single quotes keep the redirection inside each job;
    // outside them the shell would send all four outputs to one file.
    const std::string shards = std::string("parallel --will-cite -j 4 '") + GL_APP_BINARY +
                               " --headless --assets " + GL_SOURCE_ASSETS + " --data-dir " + dir +
                               "/data-{} --balance 1 --shard {}/4 > " + dir + "/shard-{}.jsonl' ::: 1 2 3 4";
    const RunResult split = RunCommand(shards, dir);
    ASSERT_EQ(split.Code, 0) << split.Errors;
    const RunResult merged = RunGame("--balance-merge " + dir + "/shard-1.jsonl " + dir + "/shard-2.jsonl " + dir +
                                         "/shard-3.jsonl " + dir + "/shard-4.jsonl",
                                     dir);
    ASSERT_EQ(merged.Code, 0) << merged.Errors;
    EXPECT_EQ(merged.Lines, serial.Lines);
}

// Level 2 has one lost and one unfinished run here; its only win is in the other shard, so a right
// row for it needs both files.
constexpr const char* SHARD_A =
    R"({"level":1,"seed":1,"result":"win","sim_seconds":30.0,"fight_seconds":20.0,"swipes":4,"friend_points":20,"enemy_points":10}
{"level":2,"seed":1,"result":"lose","sim_seconds":50.0,"fight_seconds":40.0,"swipes":8,"friend_points":30,"enemy_points":40}
{"level":2,"seed":2,"result":"unfinished","sim_seconds":300.0,"fight_seconds":290.0,"swipes":9,"friend_points":35,"enemy_points":40}
)";
// The levels are out of order, and the last row repeats the first row of SHARD_A exactly, so the
// merge has to group by level and drop the duplicate.
constexpr const char* SHARD_B =
    R"({"level":1,"seed":2,"result":"win","sim_seconds":40.0,"fight_seconds":30.0,"swipes":6,"friend_points":24,"enemy_points":10}
{"level":2,"seed":3,"result":"win","sim_seconds":70.0,"fight_seconds":60.0,"swipes":10,"friend_points":50,"enemy_points":40}
{"level":1,"seed":1,"result":"win","sim_seconds":30.0,"fight_seconds":20.0,"swipes":4,"friend_points":20,"enemy_points":10}
)";

// Splitting on whitespace makes the checks independent of column padding. It works only while no
// cell contains a space.
std::vector<std::string> Fields(const std::string& pLine) {
    std::vector<std::string> out;
    std::istringstream in(pLine);
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

TEST_F(BalanceSweepTest, MergeCountsAnUnfinishedRunApartFromWinsAndLosses) {
    const std::string dir = TempDir();
    const std::string a = Write(dir + "/a.jsonl", SHARD_A), b = Write(dir + "/b.jsonl", SHARD_B);
    const RunResult r = RunGame("--balance-merge " + a + " " + b, dir);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    // A header and one row for each of the two levels.
    ASSERT_EQ(r.Lines.size(), 3u);
    // The repeated run of level 1 seed 1 counts once; 2 of 2 wins has the Wilson interval
    // [34.2%, 100%]; the unfinished run of level 2 is neither a win nor a loss, and stays out of
    // the means (1 of 2 ended runs won: 50%, [9.5%, 90.5%], mean of 50 and 70 seconds).
    EXPECT_EQ(Fields(r.Lines[1]), (std::vector<std::string>{"1", "2", "2", "0", "0", "100.0%", "34.2%", "100.0%",
                                                            "35.0", "25.0", "30.0", "5.0", "22.0", "10.0"}));
    // Only the runs of 50 and 70 simulated seconds enter the averages: fights of 40 and 60 give a
    // mean of 50 and a 95th percentile of 60, swipes of 8 and 10 give 9, and friend points of 30
    // and 50 give 40. The unfinished 300 seconds would have pulled the first mean up to 140.
    EXPECT_EQ(Fields(r.Lines[2]), (std::vector<std::string>{"2", "3", "1", "1", "1", "50.0%", "9.5%", "90.5%",
                                                            "60.0", "50.0", "60.0", "9.0", "40.0", "40.0"}));
}

TEST_F(BalanceSweepTest, MergeRefusesFilesThatAreNotShardsOfOneSweep) {
    const std::string dir = TempDir();
    const std::string good = Write(dir + "/good.jsonl", SHARD_A);
    // Each case pairs a bad file with text its error must contain. The first contradicts the win
    // that the good file holds for level 1, seed 1. The last three use level 3, which the good
    // file lacks, so they can be refused only for their own fields.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"level":1,"seed":1,"result":"lose","sim_seconds":30.0,"fight_seconds":20.0,"swipes":4,"friend_points":20,"enemy_points":10})",
         "two different results"},
        {"{\"level\":1}\nlevel  runs  wins\n", "line 1"},
        {R"({"level":3,"seed":1,"result":"draw","sim_seconds":1,"fight_seconds":1,"swipes":1,"friend_points":1,"enemy_points":1})",
         "\"result\""},
        {R"({"level":3,"seed":1,"result":"win","sim_seconds":-1,"fight_seconds":-1,"swipes":1,"friend_points":1,"enemy_points":1})",
         "\"sim_seconds\""},
        {R"({"level":3,"seed":1,"result":"win","sim_seconds":1,"swipes":1,"friend_points":1,"enemy_points":1})",
         "\"fight_seconds\""},
    };
    for (auto [text, why] : cases) {
        // The same file is overwritten for each case, so a case never sees the rows of the one
        // before.
        const std::string bad = Write(dir + "/bad.jsonl", std::string(text) + "\n");
        const RunResult r = RunGame("--balance-merge " + good + " " + bad, dir);
        EXPECT_EQ(r.Code, 2) << text;
        EXPECT_NE(r.Errors.find(why), std::string::npos) << r.Errors;
    }
    EXPECT_EQ(RunGame("--balance-merge " + dir + "/missing.jsonl", dir).Code, 2);
    // A report path that cannot be written is named in printable form: it cannot drive the terminal.
    const RunResult report = RunGame("--balance-merge " + good + " --balance-report \"$(printf '" + dir + "/no\\033[2J/r.html')\"", dir);
    // A report that cannot be written ends with 1, while refused input or options end with 2. The
    // write fails because the folder in the path was never created.
    EXPECT_EQ(report.Code, 1);
    EXPECT_NE(report.Errors.find(dir + "/no\\x1B[2J/r.html: cannot write the report"), std::string::npos) << report.Errors;
    EXPECT_EQ(report.Errors.find('\x1b'), std::string::npos);
    // Sweeping and merging exclude each other, and a shard's number may not exceed the shard
    // count.
    EXPECT_EQ(RunGame("--balance 1 --balance-merge " + good, dir).Code, 2);
    EXPECT_EQ(RunGame("--shard 2/1 --balance 1", dir).Code, 2);
}

// The page as a person sees it: a real browser renders it, the rendered charts hold the table's
// numbers, and the picture is not blank.
TEST_F(BalanceSweepTest, ReportPageRendersInHeadlessChromiumWithTheTableNumbers) {
    // A missing browser skips this test, whereas missing GNU parallel fails the one above.
    if (!OnPath("chromium")) GTEST_SKIP() << "no chromium to render the page with";
    const std::string dir = TempDir();
    const std::string a = Write(dir + "/a.jsonl", SHARD_A), b = Write(dir + "/b.jsonl", SHARD_B);
    const RunResult made = RunGame("--balance-merge " + a + " " + b + " --balance-report " + dir + "/report.html", dir);
    ASSERT_EQ(made.Code, 0) << made.Errors;
    const std::string page = "file://" + dir + "/report.html";
    // The time limit turns a hung browser into a nonzero exit code, and the profile stays in the
    // test's own folder. Both browser runs below share this prefix.
    const std::string chromium = "timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir=" + dir +
                                 "/profile --window-size=900,1400 ";
    const RunResult dom = RunCommand(chromium + "--dump-dom " + page, dir);
    ASSERT_EQ(dom.Code, 0) << dom.Errors;
    std::string rendered;
    for (const std::string& line : dom.Lines) rendered += line + "\n";

    // [^>]* cannot leave the tag, so the attributes must sit on one element, side by side and in
    // the order written.
    auto has = [&](const std::string& pPattern) { return std::regex_search(rendered, std::regex(pPattern)); };
    EXPECT_TRUE(has(R"(<circle[^>]*data-level="1" data-win-rate="100.0" data-ci-low="34.2" data-ci-high="100.0")"));
    EXPECT_TRUE(has(R"(<circle[^>]*data-level="2" data-win-rate="50.0" data-ci-low="9.5" data-ci-high="90.5")"));
    EXPECT_TRUE(has(R"(<rect[^>]*data-level="2" data-mean-seconds="60.0")"));
    EXPECT_TRUE(has(R"(<rect[^>]*data-level="1" data-mean-fight-seconds="25.0")"));
    EXPECT_TRUE(has(R"(<line[^>]*data-level="2" data-p95-fight-seconds="60.0")"));
    EXPECT_TRUE(has(R"(<rect[^>]*data-level="2" data-mean-swipes="9.0")"));
    EXPECT_TRUE(has(R"(<circle[^>]*data-level="1" data-friend-points="22.0")"));
    EXPECT_TRUE(has(R"(<circle[^>]*data-level="2" data-enemy-points="40.0")"));
    EXPECT_TRUE(has(R"(<g class="unfinished" data-level="2" data-unfinished="1")"));
    // Level 1 has no unfinished run, so it must get no marker at all, not one that says 0.
    EXPECT_FALSE(has(R"(<g class="unfinished" data-level="1")"));
    EXPECT_FALSE(has(R"(<script|https?://)")) << "the page must stand alone";

    const RunResult shot = RunCommand(chromium + "--screenshot=" + dir + "/report.png " + page, dir);
    ASSERT_EQ(shot.Code, 0) << shot.Errors;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the pixel size at 4 bytes whatever the PNG holds, which the
    // stride in the loop depends on.
    unsigned char* rgba = stbi_load((dir + "/report.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(rgba, nullptr);
    int chartBlue = 0, nonWhite = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = rgba + 4 * i;
        chartBlue += p[2] > 150 && p[0] < 80;  // the win-rate line and points
        // A pixel counts once any channel is below 200, so pale backgrounds are left out.
        nonWhite += p[0] < 200 || p[1] < 200 || p[2] < 200;
    }
    stbi_image_free(rgba);
    EXPECT_GT(chartBlue, 100);
    // More than one percent of the picture must be drawn on; at 900 by 1400 that means over 12,600
    // pixels.
    EXPECT_GT(nonWhite, w * h / 100);
}

}  // namespace
