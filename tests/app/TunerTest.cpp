/*
 * Runs the game's tuning mode from outside and judges it by exit code, output lines and the files
 * it writes. One test does the same small search twice, spreading the work differently each time,
 * compares the two configurations byte for byte, and then plays a level with the first. The other
 * feeds in malformed targets and looks for the offending field in the error text. Everything
 * passes through files in a temporary folder, so each input has to be complete on disk before the
 * game starts.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class TunerTest : public testsupport::EngineTest {};

// The stream is a temporary that dies at the end of its statement, so the text is flushed and
// closed before the path is returned and a game run can read it.
std::string Write(const std::string& pPath, const std::string& pText) {
    std::ofstream(pPath) << pText;
    return pPath;
}

// A file that can't be opened reads as empty text, which fails the later search for
// "fight-seconds" and makes the JSON parse throw.
std::string Read(const std::string& pPath) {
    std::ifstream in(pPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tiny target: a few candidates on one seed. What must hold is that the search runs, writes an
// asset the game plays, stops at its budget, and repeats itself to the byte, whether its sweeps
// run in its own workers or through shards that GNU parallel spreads (as over a farm).
constexpr const char* TINY = R"({"seeds": 1, "evaluations": 3, "jobs": 2,
  "levels": [{"from": 1, "to": 2, "win_rate": [1.0, 1.0]}, {"from": 20, "to": 20, "win_rate": [0.0, 0.2]}],
  "fight": {"max_mean": 45, "max_p95": 90}, "swipes": {"max_mean": 35},
  "rush": {"level": 1, "seeds": 2}, "fixed": ["grade_growth"]})";

TEST_F(TunerTest, ATinySearchWritesAPlayableAssetAndRepeatsItself) {
    const std::string dir = TempDir();
    const std::string targets = Write(dir + "/targets.json", TINY);
    std::string configs[2];
    for (int i = 0; i < 2; ++i) {
        const std::string out = dir + "/out" + std::to_string(i);
        // Single quotes around this text in the outer command keep the $GL_TUNE_ variables
        // unexpanded until the shard command itself runs. GNU parallel replaces {} with 1 and 2,
        // giving --shard 1/2 and 2/2, each with its own data folder.
        const std::string shards = "parallel --will-cite -j 2 \"$GL_TUNE_BINARY\" --headless --data-dir " + dir +
                                   "/shard-{} --assets \"$GL_TUNE_ASSETS\" --balance \"$GL_TUNE_SEEDS\" --shard {}/2 ::: 1 2";
        const RunResult r =
            i == 0 ? RunGame("--tune " + targets + " --tune-out " + out, dir)
                   : RunCommand(std::string(GL_APP_BINARY) + " --headless --data-dir " + dir + "/data --assets " +
                                    GL_SOURCE_ASSETS + " --tune " + targets + " --tune-out " + out + " --tune-shards '" +
                                    shards + "'",
                                dir);
        ASSERT_EQ(r.Code, 0) << r.Errors;
        int evaluations = 0;
        // Adds 1 for a line that begins with the evaluation key; the expected 3 is the
        // "evaluations" budget in TINY.
        for (const std::string& line : r.Lines) evaluations += line.rfind("{\"evaluation\":", 0) == 0;
        EXPECT_EQ(evaluations, 3);
        configs[i] = Read(out + "/GameConfig.json");
        EXPECT_NE(Read(out + "/balance.html").find("fight-seconds"), std::string::npos);
        const nlohmann::json shape = nlohmann::json::parse(Read(out + "/shape.json"));
        EXPECT_EQ(shape["start"]["grade_growth"], 2.0) << "a fixed parameter stays at its start";
    }
    EXPECT_EQ(configs[0], configs[1]);
    // These two files join the tuned GameConfig.json so that out0 can serve as the asset folder of
    // the run below.
    std::ofstream(dir + "/out0/LanguageConfig.json") << Read(std::string(GL_SOURCE_ASSETS) + "/LanguageConfig.json");
    std::ofstream(dir + "/out0/settings.json") << Read(std::string(GL_SOURCE_ASSETS) + "/settings.json");
    const RunResult play = RunGame("--assets " + dir + "/out0 --seed 3 --bot greedy --levels 1", dir);
    EXPECT_EQ(play.Code, 0) << play.Errors;
    EXPECT_EQ(play.Lines.size(), 1u) << play.Errors;
}

TEST_F(TunerTest, ABadTargetsFileIsNamedWithItsField) {
    const std::string dir = TempDir();
    // Each bad text is paired with a fragment its error must contain. A range from 3 to 2 is
    // reported at its end, with the array index: levels[0].to.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"seeds": 0})", "field \"seeds\""},
        {R"({"levels": [{"from": 3, "to": 2, "win_rate": [0, 1]}]})", "field \"levels[0].to\""},
        {R"({"levels": [{"from": 1, "to": 2, "win_rate": [0.9, 0.1]}]})", "field \"levels[0].win_rate\""},
        {R"({"start": {"warp_speed": 1}})", "field \"start.warp_speed\""},
        {R"({"fixed": ["grade_growth", 7]})", "field \"fixed\""},
        {"[1, 2]", "not a JSON object"},
    };
    for (auto [text, why] : cases) {
        const std::string targets = Write(dir + "/bad.json", text);
        const RunResult r = RunGame("--tune " + targets + " --tune-out " + dir + "/out", dir);
        EXPECT_EQ(r.Code, 2) << text;
        EXPECT_NE(r.Errors.find(why), std::string::npos) << r.Errors;
    }
    EXPECT_EQ(RunGame("--tune " + dir + "/bad.json", dir).Code, 2) << "--tune needs --tune-out";
}

}  // namespace
