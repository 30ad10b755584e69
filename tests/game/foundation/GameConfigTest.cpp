#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/foundation/GameConfig.h"
#include "support/EngineTest.h"

namespace {

using game::GameConfig;
using nlohmann::json;

// Parses the file anew on each call, so a case can edit its copy without touching the next one. A
// missing or malformed asset makes json::parse throw, which fails the calling test.
json ShippedJson() {
    std::ifstream in(std::string(GL_SOURCE_ASSETS) + "/GameConfig.json");
    return json::parse(in);
}

class GameConfigTest : public testsupport::EngineTest {
protected:
    // Without the Unload, a later test's Instance() could hand back a config read from this test's
    // asset directory.
    void TearDown() override {
        GameConfig::Unload();
        EngineTest::TearDown();
    }
};

TEST_F(GameConfigTest, LevelLookupUsesTheAssetUpToTwentyAndTheDefaultAfter) {
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    // Levels count from 1 and the vector from 0, so level 20 is entry 19, the last one. The
    // comparison is by pointer: a level in the asset gives the shared record itself, the same one
    // on each call.
    EXPECT_EQ(config->GetLevelData(20), config->Levels[19]);
    EXPECT_EQ(config->GetLevelData(20), config->GetLevelData(20));
    for (int level : {21, 500}) {
        auto d = config->GetLevelData(level);
        // Past the asset each lookup builds a record of its own, so a change made to one does not
        // reach the next caller.
        EXPECT_NE(d, config->GetLevelData(level));
        EXPECT_EQ(d->FriendBaseHp, 800);
        EXPECT_EQ(d->EnemyGradeProbs.size(), 10u);
        // The default wave size is held only to a span, 15 to 20 with both ends allowed, so no
        // exact number may be relied on.
        EXPECT_GE(d->NumPerWave, 15);
        EXPECT_LE(d->NumPerWave, 20);
    }
    // Outside what the asset holds: the default record and an error, not a crash.
    auto below = config->GetLevelData(0);
    // 800 is the same base health that levels 21 and 500 gave, so level 0 got the default record
    // and not entry -1 of the vector.
    EXPECT_EQ(below->FriendBaseHp, 800);
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "no record for level 0"));
}

TEST_F(GameConfigTest, AttributeLookupFirstKeyWinsAndMissingKeysFallBack) {
    GameConfig config;
    auto first = std::make_shared<game::UnitAttributes>();
    first->Key = "10101_3";
    first->TotalHp = 77;
    auto second = std::make_shared<game::UnitAttributes>();
    second->Key = "10101_3";
    // The list is set directly and never passes through FromJson, so the lookup has to cope with a
    // repeated key by itself. Both records are keyed 10101_3, and the one earlier in the list must
    // win.
    config.UnitAttrs = {first, second};
    EXPECT_EQ(config.GetAttrs(10101, 3), first);
    // Grade 4 is in neither record, so this is the fallback. It is built anew for each call, as
    // the last check shows by comparing pointers.
    auto fallback = config.GetAttrs(10101, 4);
    EXPECT_EQ(fallback->TotalHp, 10);
    EXPECT_EQ(fallback->MoveSpeed, 80.0f);
    EXPECT_EQ(fallback->AtkType, game::AttackType::Near);
    EXPECT_EQ(fallback->ColliderR, 0.3f);
    EXPECT_NE(fallback, config.GetAttrs(10101, 4));
}

TEST_F(GameConfigTest, ShippedAssetCoversEverySoldierAndPlaysTheWeaponsDifferently) {
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr) << GameConfig::LoadError();
    ASSERT_EQ(config->Levels.size(), 20u);
    for (int type : {10100, 10101, 10102, 10103}) {
        for (int grade = 1; grade <= 10; ++grade) {
            auto a = config->GetAttrs(type, grade);
            ASSERT_EQ(a->Key, game::UnitAttributes::MakeKey(type, grade)) << "no record";
            // Ground speed is MoveSpeed times the physics step.
            EXPECT_GT(a->MoveSpeed * 0.02f, 0.5f);
            EXPECT_LT(a->MoveSpeed * 0.02f, 3.0f);
        }
        EXPECT_EQ(config->GetAttrs(type, 11)->Key, "");
    }
    auto plain = config->GetAttrs(10100, 1), strong = config->GetAttrs(10101, 1);
    auto sweep = config->GetAttrs(10102, 1), archer = config->GetAttrs(10103, 1);
    EXPECT_GT(strong->AtkPoint / strong->AtkInterval, 1.5f * plain->AtkPoint / plain->AtkInterval);
    EXPECT_EQ(strong->AtkArea, 0);
    EXPECT_EQ(sweep->AtkArea, 1);
    EXPECT_EQ(sweep->AtkType, game::AttackType::Near);
    EXPECT_EQ(archer->AtkType, game::AttackType::Far);
    EXPECT_GT(archer->AtkDistance, 2.0f);
    // Levels grow harder: more enemy points at the end than at the start.
    auto points = [](const game::LevelData& d) {
        float expected = 0.0f, sum = 0.0f;
        for (size_t i = 0; i < d.EnemyGradeProbs.size(); ++i) {
            expected += d.EnemyGradeProbs[i] * static_cast<float>(1 << (i + 1));
            sum += d.EnemyGradeProbs[i];
        }
        return d.NumPerWave * expected / sum;
    };
    // The first level's enemies outweigh a board of four grade-1 blocks, as laid out: the first
    // fight is won by merging, not by pressing fight at once.
    EXPECT_GT(points(*config->Levels[0]), 4.0f * 2.0f);
    EXPECT_GT(points(*config->Levels[19]), 8.0f * points(*config->Levels[0]));
}

// Every merge the board allows keeps or raises the army's hit points and damage per second: two
// soldiers of a grade become one of the next (plain, or armed of the code that survives), and a
// plain soldier takes up a weapon block, which fights with nothing. And a duel lasts about as long
// at every grade, so the fights at the end of the game are as brisk as at the start.
TEST_F(GameConfigTest, AMergeNeverWeakensTheArmy) {
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr) << GameConfig::LoadError();
    auto dps = [](const game::UnitAttributes& a) { return a.AtkPoint / a.AtkInterval; };
    auto duel = [&](const game::UnitAttributes& a) { return a.TotalHp / dps(a); };
    const auto plainFirst = config->GetAttrs(10100, 1);
    for (int type : {10100, 10101, 10102, 10103}) {
        for (int grade = 1; grade < 10; ++grade) {
            const auto a = config->GetAttrs(type, grade), up = config->GetAttrs(type, grade + 1);
            const auto plain = config->GetAttrs(10100, grade);
            // Plain + plain, plain + armed and armed + armed of one code all give the armed code's next grade.
            for (const auto& partner : {a, plain}) {
                EXPECT_GE(up->TotalHp, a->TotalHp + partner->TotalHp) << up->Key << " from " << partner->Key;
                EXPECT_GE(dps(*up), dps(*a) + dps(*partner)) << up->Key << " from " << partner->Key;
            }
            EXPECT_GE(dps(*a), dps(*plain)) << "taking up a weapon lowers the damage of " << a->Key;
            EXPECT_NEAR(duel(*up) / duel(*config->GetAttrs(type, 1)), 1.0, 0.25) << up->Key;
        }
    }
    EXPECT_NEAR(duel(*config->GetAttrs(10100, 10)) / duel(*plainFirst), 1.0, 0.25);
}

TEST_F(GameConfigTest, LoadingNamesTheRecordAndFieldOfEveryFault) {
    // Break is a plain function pointer, so the lambdas in the table cannot capture anything.
    // Message is a fragment that must occur in the error, not the whole text.
    struct Case {
        const char* What;
        void (*Break)(json&);
        const char* Message;
    };
    // Messages give the zero-based index and also the level or key, so Levels[4] is level 5. The
    // UnitAttrs cases lean on the order of the shipped records: entry 3 must be 10100_4 and entry
    // 1 must be 10100_2, and reordering the asset breaks them. In the case of unpickable grades
    // 0.00005 is above zero but still under the 0.0001 limit.
    const Case cases[] = {
        {"nineteen levels", [](json& j) { j["Levels"].erase(19); }, "field \"Levels\": must hold 20 level records (found 19)"},
        {"no enemies", [](json& j) { j["Levels"][4]["NumPerWave"] = 0; },
         "Levels[4] (level 5), field \"NumPerWave\": must be from 1 to 500 (found 0)"},
        {"unpickable grades", [](json& j) { j["Levels"][0]["EnemyGradeProbs"] = {0.0, 0.00005}; },
         "Levels[0] (level 1), field \"EnemyGradeProbs\": needs at least one weight above 0.0001"},
        {"negative weight", [](json& j) { j["Levels"][1]["FriendGradeProbs"] = {0.5, -0.1}; },
         "field \"FriendGradeProbs\": entry 1 must be a number from 0 to 1 (found -0.1)"},
        {"eleven grades", [](json& j) { j["Levels"][1]["FriendGradeProbs"] = json(std::vector<float>(11, 0.1f)); },
         "must hold 1 to 10 weights (found 11)"},
        {"missing field", [](json& j) { j["Levels"][2].erase("FriendBaseHp"); },
         "Levels[2] (level 3), field \"FriendBaseHp\": is missing"},
        {"misspelt field", [](json& j) { j["Levels"][2]["NumPerwave"] = 3; }, "field \"NumPerwave\": is not a known field"},
        {"zero interval", [](json& j) { j["UnitAttrs"][3]["AtkInterval"] = 0; },
         "UnitAttrs[3] (key 10100_4), field \"AtkInterval\": must be from 0.05 to 60 (found 0)"},
        {"text for a number", [](json& j) { j["UnitAttrs"][0]["TotalHp"] = "100"; },
         "field \"TotalHp\": must be an integer (found \"100\")"},
        {"fraction for an integer", [](json& j) { j["UnitAttrs"][0]["AtkPoint"] = 1.5; }, "field \"AtkPoint\": must be an integer"},
        {"unknown attack", [](json& j) { j["UnitAttrs"][1]["AtkType"] = "Middle"; },
         "field \"AtkType\": must be \"Near\" or \"Far\""},
        {"key of another soldier", [](json& j) { j["UnitAttrs"][1]["Key"] = "10100_9"; },
         "field \"Key\": must be \"10100_2\" for its UnitType and Grade"},
        {"number for a flag", [](json& j) { j["IsDebug"] = 1; }, "top level, field \"IsDebug\": must be true or false"},
        {"record not an object", [](json& j) { j["UnitAttrs"][0] = 5; }, "UnitAttrs[0]: must be an object"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the faults from adding up, so the error can only come
        // from this one.
        json j = ShippedJson();
        c.Break(j);
        std::string error;
        EXPECT_EQ(GameConfig::FromJson(j, error), nullptr) << c.What;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.What << ": " << error;
    }
    // The control: the same JSON without a fault loads, so the refusals above came from the edits.
    std::string error;
    EXPECT_NE(GameConfig::FromJson(ShippedJson(), error), nullptr) << error;
    // Integer-coded attacks are read as well.
    json coded = ShippedJson();
    coded["UnitAttrs"][0]["AtkType"] = 1;
    auto config = GameConfig::FromJson(coded, error);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->UnitAttrs[0]->AtkType, game::AttackType::Far);
}

// Every numeric field has the span a designer could want; both ends load, one step past either
// end is refused with the span in the message. Values past the spans (2147483647 soldiers per
// wave, a soldier that barely moves) loaded before and made levels that never end.
TEST_F(GameConfigTest, EveryNumericFieldHasADesignerRangeAndItsEndsLoad) {
    // Whole marks the fields that take integers only. It decides both how a value is written into
    // the JSON and how far past an end the test steps.
    struct Case {
        const char* Record;  // "Levels" or "UnitAttrs"
        const char* Field;
        double Min;
        double Max;
        bool Whole;
    };
    // The limits are written out a second time here, so a range changed in the loader has to be
    // changed in this table as well.
    const Case cases[] = {
        {"Levels", "BlockSideCount", 1, 16, true},   {"Levels", "FriendBaseHp", 1, 1e7, true},
        {"Levels", "EnemyBaseHp", 1, 1e7, true},     {"Levels", "WaveCount", 0, 100, true},
        {"Levels", "WaveDelta", 0, 3600, false},     {"Levels", "NumPerWave", 1, 500, true},
        {"UnitAttrs", "UnitType", 10000, 99999, true}, {"UnitAttrs", "Grade", 1, 10, true},
        {"UnitAttrs", "MoveSpeed", 5, 500, false},   {"UnitAttrs", "TotalHp", 1, 1e8, true},
        {"UnitAttrs", "AtkPoint", 1, 1e7, true},     {"UnitAttrs", "AtkArea", 0, 1, true},
        {"UnitAttrs", "AtkInterval", 0.05, 60, false}, {"UnitAttrs", "AtkDistance", 0, 50, false},
        {"UnitAttrs", "Mass", 0.1, 100, false},      {"UnitAttrs", "Scale", 0.1, 10, false},
        {"UnitAttrs", "ColliderR", 0.05, 2, false},  {"UnitAttrs", "ColliderH", 0.1, 5, false},
    };
    // Changes one field in the first record of the list. A UnitType of 10000 on a grade 1 record
    // also needs the key 10000_1, or the key check would refuse it before the range is proved. The
    // soldier that loses its record this way costs only a warning, so the config still loads.
    auto withValue = [](const Case& c, const json& pValue) {
        json j = ShippedJson();
        json& record = j[c.Record][0];
        record[c.Field] = pValue;
        // Lookups go by key, which must follow the type and grade.
        if (pValue.is_number_integer() && (std::string(c.Field) == "UnitType" || std::string(c.Field) == "Grade"))
            record["Key"] = std::to_string(record["UnitType"].get<long long>()) + "_" +
                            std::to_string(record["Grade"].get<long long>());
        return j;
    };
    // Whole fields get a JSON integer, so that the range is tested and not the kind of number.
    auto number = [](const Case& c, double pValue) {
        return c.Whole ? json(static_cast<long long>(pValue)) : json(pValue);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        // Both ends belong to the range, so a check written with < in place of <= fails here.
        for (double end : {c.Min, c.Max}) {
            std::string error;
            EXPECT_NE(GameConfig::FromJson(withValue(c, number(c, end)), error), nullptr) << end << ": " << error;
        }
        // One for whole fields, otherwise a thousandth of the maximum but at least 0.001.
        // ColliderR, 0.05 to 2, steps by 0.002 and tries 0.048 and 2.002; WaveDelta, 0 to 3600,
        // steps by 3.6.
        const double step = c.Whole ? 1.0 : std::max(c.Max * 1e-3, 1e-3);
        // Besides the near misses come values that a narrowing conversion could let through:
        // 4294967297 is 2^32 + 1 and would turn into 1 when cut to 32 bits, and 1e300 does not fit
        // a float.
        for (const json& past : {number(c, c.Min - step), number(c, c.Max + step), json(2147483647),
                                 json(4294967297ull), json(-2147483648ll), json(1e300)}) {
            std::string error;
            EXPECT_EQ(GameConfig::FromJson(withValue(c, past), error), nullptr) << past.dump();
            // 1e300 is not a JSON integer, so a whole field may refuse it for its kind. For that
            // pair only the refusal is checked, not the wording.
            if (past.is_number_integer() || !c.Whole) {
                EXPECT_NE(error.find(std::string("field \"") + c.Field + "\": must be from "), std::string::npos)
                    << past.dump() << ": " << error;
            }
        }
    }
    // Grade weights keep to 0..1, ten at most.
    for (const json& weights : {json{0.5, 1.0000001}, json(std::vector<double>(11, 0.1))}) {
        // The first list has a weight barely above 1, the second has one entry too many.
        json j = ShippedJson();
        j["Levels"][0]["EnemyTypeProbs"] = weights;
        std::string error;
        EXPECT_EQ(GameConfig::FromJson(j, error), nullptr) << weights.dump();
    }
}

// A soldier that can appear without a record of its own fights with the fallback attributes,
// which is rarely meant: loading says which keys are missing.
TEST_F(GameConfigTest, AMissingAttributeRecordIsNamedInAWarning) {
    std::string error;
    // Clears what was logged earlier, so that the check for no warning speaks of this load alone.
    // If the shipped file warned already, the warning looked for further down would prove nothing.
    eng::Log::ClearCaptured();
    ASSERT_NE(GameConfig::FromJson(ShippedJson(), error), nullptr);
    EXPECT_FALSE(eng::Log::CapturedContains(eng::LogLevel::Warning, "no record"));
    json j = ShippedJson();
    // Filtering by key into a new array leaves the test independent of where the record sits in
    // the asset.
    json kept = json::array();
    for (const json& a : j["UnitAttrs"])
        if (a["Key"] != "10102_7") kept.push_back(a);
    j["UnitAttrs"] = kept;
    auto config = GameConfig::FromJson(j, error);
    ASSERT_NE(config, nullptr) << error;
    // A gap in the records does not stop loading; exactly the one removed key is reported. The
    // semicolon in the warning text shows that no further key follows it.
    EXPECT_EQ(config->MissingAttrKeys(), std::vector<std::string>{"10102_7"});
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "no record keyed 10102_7;"));
}

// Whatever the file holds, loading ends in one short printable line naming the file: numbers
// beyond a double, a folder in its place, deep nesting, a megabyte of text, terminal escapes.
TEST_F(GameConfigTest, NoFileStopsTheLoaderAndEveryErrorIsOneShortLine) {
    const std::string dir = TempDir();
    const std::string path = dir + "/GameConfig.json";
    auto shipped = [] { return ShippedJson().dump(); };
    // pFrom must occur in the text, since replace throws when find returns npos. The patterns rely
    // on dump() writing no spaces, and several of them on the first NumPerWave being 3.
    auto replaceFirst = [](std::string pText, const std::string& pFrom, const std::string& pTo) {
        return pText.replace(pText.find(pFrom), pFrom.size(), pTo);
    };
    struct Case {
        const char* What;
        std::string Text;  // empty: a folder in its place
        const char* Problem;
    };
    // The 1e400 edits keep the JSON well formed: the first turns "NumPerWave":3 into
    // "NumPerWave":1e400,"x":3, so the old value moves to a new name. The grammar allows 1e400 but
    // a double cannot hold it, hence a different message from text that is not JSON at all.
    const Case cases[] = {
        {"1e400 in a level", replaceFirst(shipped(), "\"NumPerWave\":", "\"NumPerWave\":1e400,\"x\":"), "not usable JSON"},
        {"1e400 in a weight", replaceFirst(shipped(), "\"FriendGradeProbs\":[", "\"FriendGradeProbs\":[1e400,"), "not usable JSON"},
        {"a folder", "", "is a folder"},
        {"100000 nested lists", replaceFirst(shipped(), "\"NumPerWave\":3", "\"NumPerWave\":" + std::string(100000, '[') + std::string(100000, ']')), "nested deeper than 64"},
        {"a megabyte of text", replaceFirst(shipped(), "\"Key\":\"10100_1\"", "\"Key\":\"" + std::string(1 << 20, 'k') + "\""), "field \"Key\""},
        {"escapes in a value", replaceFirst(shipped(), "\"NumPerWave\":3", "\"NumPerWave\":\"\\u001b[2J\\u009b31m\""), "must be an integer"},
        {"escapes in a name", replaceFirst(shipped(), "\"NumPerWave\":3", "\"NumPerWave\":3,\"\\u001b]0;x\\u0007\":1"), "is not a known field"},
        {"raw escape bytes", replaceFirst(shipped(), "\"NumPerWave\":3", "\"NumPerWave\":\x1b[2J"), "not valid JSON"},
        {"empty", " ", "not valid JSON"},
    };
    eng::Resources::SetAssetDirectory(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        // The previous case may have left a file or a folder under this name, and remove_all
        // clears either one.
        std::filesystem::remove_all(path, ec);
        if (c.Text.empty())
            std::filesystem::create_directory(path);
        else
            std::ofstream(path, std::ios::binary) << c.Text;
        EXPECT_FALSE(GameConfig::Load(true));
        const std::string& error = GameConfig::LoadError();
        // rfind with position 0 matches only at the start, so 0 means that the error begins with
        // the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error.substr(0, 300);
        EXPECT_NE(error.find(c.Problem), std::string::npos) << error.substr(0, 300);
        // The limit includes the path, so a value a megabyte long must be shortened before it is
        // quoted. The failure output is cut to 300 characters for the same reason.
        EXPECT_LT(error.size(), 400u);
        // Where char is signed, the bytes of UTF-8 text above 0x7F are negative and would fail the
        // comparison without the cast.
        for (const char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error.substr(0, 300);
        // U+009B, a control character that can start a terminal sequence, is C2 9B in UTF-8. Both
        // bytes are above 0x20, so the loop before this lets it pass and it needs a check of its
        // own.
        EXPECT_EQ(error.find("\xc2\x9b"), std::string::npos);
    }
}

TEST_F(GameConfigTest, BrokenFileLeavesNoInstanceAndTheErrorNamesTheFile) {
    const std::string dir = TempDir();
    json j = ShippedJson();
    j["Levels"][7]["NumPerWave"] = -2;
    std::ofstream(dir + "/GameConfig.json") << j.dump();
    eng::Resources::SetAssetDirectory(dir);
    // Makes sure that the next Instance() reads the broken file and does not return a config
    // loaded before.
    GameConfig::Unload();
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(GameConfig::LoadError().rfind(dir + "/GameConfig.json: Levels[7] (level 8), field \"NumPerWave\"", 0), 0u)
        << GameConfig::LoadError();
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "GameConfig.json: Levels[7]"));

    // Repaired, the next access loads it.
    std::ofstream(dir + "/GameConfig.json") << ShippedJson().dump();
    // There is no Unload in between: a failed load is not remembered, so Instance() tries the file
    // again. The temporary stream above is closed at the end of its statement, so the file is
    // complete by now.
    EXPECT_NE(GameConfig::Instance(), nullptr);
}

}  // namespace
