/*
 * Turns parsed JSON into a checked GameConfig and answers lookups on it. FromJson checks the top
 * level, then hands the records one at a time to ReadLevel and ReadAttrs, which put a RecordReader
 * over the same error string. That string is the shared state: once it holds text, later reads do
 * nothing, the record comes back null and FromJson gives up, so the first fault is the one
 * reported. Soldiers left without a record do not refuse the file; a warning names them and
 * GetAttrs answers with a fallback.
 */
#include "game/foundation/GameConfig.h"

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "game/foundation/Tools.h"

namespace game {
namespace {

// Taken from Tools so both use one threshold. The message in Weights spells it out as 0.0001 and
// has to follow if it changes.
constexpr float MIN_WEIGHT = Tools::MIN_WEIGHT;
// Bounds three things at once: the Grade field, the length of a weight list and the grades
// MissingAttrKeys walks through.
constexpr int MAX_GRADE = 10;

// The span a designer could want for a field. Past it a level still loads but breaks the game:
// 2147483647 soldiers per wave never finish spawning, a soldier that barely moves or weighs a
// thousand tonnes never ends a fight.
template <typename T>
struct Range {
    T Min;
    T Max;
    bool AboveMin = false;  // Min itself is not allowed

    // NaN and infinity are refused before the bounds are compared.
    bool Holds(T pValue) const {
        return std::isfinite(static_cast<double>(pValue)) && (AboveMin ? pValue > Min : pValue >= Min) &&
               pValue <= Max;
    }
    // Worded to follow "must be" in a message: MOVE_SPEED reads "from 5 to 500".
    std::string Text() const {
        return (AboveMin ? "above " + Num(Min) + " and at most " : "from " + Num(Min) + " to ") + Num(Max);
    }
    // A stream drops trailing zeros, so 0.05 prints as "0.05" where std::to_string would give
    // "0.050000".
    static std::string Num(T pValue) {
        std::ostringstream out;
        out << pValue;
        return out.str();
    }
};

// Levels.
constexpr Range<long long> BLOCK_SIDE_COUNT{1, 16};
constexpr Range<long long> BASE_HP{1, 10'000'000};
// Zero is allowed here, while NUM_PER_WAVE starts at 1.
constexpr Range<long long> WAVE_COUNT{0, 100};
constexpr Range<double> WAVE_DELTA{0.0, 3600.0};
constexpr Range<long long> NUM_PER_WAVE{1, 500};
constexpr Range<double> WEIGHT{0.0, 1.0};
// Soldiers.
constexpr Range<long long> UNIT_TYPE{10000, 99999};
constexpr Range<long long> GRADE{1, MAX_GRADE};
constexpr Range<double> MOVE_SPEED{5.0, 500.0};
constexpr Range<long long> TOTAL_HP{1, 100'000'000};
constexpr Range<long long> ATK_POINT{1, 10'000'000};
constexpr Range<long long> ATK_AREA{0, 1};
constexpr Range<double> ATK_INTERVAL{0.05, 60.0};
constexpr Range<double> ATK_DISTANCE{0.0, 50.0};
constexpr Range<double> MASS{0.1, 100.0};
constexpr Range<double> SCALE{0.1, 10.0};
constexpr Range<double> COLLIDER_R{0.05, 2.0};
constexpr Range<double> COLLIDER_H{0.1, 5.0};

// Reads the fields of one JSON record, stopping at the first fault, which it words as
// `<record>, field "<name>": <problem>`.
class RecordReader {
public:
    // Keeps references to the record and the error string, so both must outlive the reader. The
    // string must also arrive empty, or the reader counts as failed from the start.
    RecordReader(const nlohmann::json& pRecord, std::string pLabel, std::string& pError)
        : mRecord(pRecord), mLabel(std::move(pLabel)), mError(pError) {
        if (!mRecord.is_object()) Fail(mLabel + ": must be an object");
    }

    bool Ok() const { return mError.empty(); }

    // A whole number from pMin to pMax.
    void Int(const char* pName, int& pOut, Range<long long> pRange) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        // A number written with a fraction, even 5.0, is refused here.
        if (!v->is_number_integer()) return FieldFail(pName, "must be an integer (found " + Show(*v) + ")");
        // An unsigned value past the signed range compares as too large, not as a wrapped one.
        const bool tooLarge = v->is_number_unsigned() && v->get<unsigned long long>() > 1ull << 62;
        // Any value just past the maximum will do, since it only has to fail the next test.
        // Converted directly, 18446744073709551615 would wrap to -1 and be judged as too small a
        // number. The message still shows the value as found.
        const long long n = tooLarge ? pRange.Max + 1 : v->get<long long>();
        if (n < pRange.Min || n > pRange.Max)
            return FieldFail(pName, "must be " + pRange.Text() + " (found " + Show(*v) + ")");
        // The ranges passed in end at 100,000,000 or lower, so narrowing to int loses nothing. A
        // wider range would need a wider field.
        pOut = static_cast<int>(n);
    }

    // A number within pRange.
    void Float(const char* pName, float& pOut, Range<double> pRange) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        // Integers pass too, so 5 is as good as 5.0 for these fields.
        if (!v->is_number()) return FieldFail(pName, "must be a number (found " + Show(*v) + ")");
        // The range is checked in double, before rounding to float could move a value sitting
        // exactly on a bound.
        const double d = v->get<double>();
        if (!pRange.Holds(d)) return FieldFail(pName, "must be " + pRange.Text() + " (found " + Show(*v) + ")");
        pOut = static_cast<float>(d);
    }

    void Bool(const char* pName, bool& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_boolean()) return FieldFail(pName, "must be true or false (found " + Show(*v) + ")");
        pOut = v->get<bool>();
    }

    void String(const char* pName, std::string& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_string()) return FieldFail(pName, "must be a text (found " + Show(*v) + ")");
        pOut = v->get<std::string>();
    }

    void Attack(const char* pName, AttackType& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        // Accepts the name or the number of the enumeration member. Comparing a JSON value of
        // another type just gives false, so no type check is needed first.
        if (*v == "Near" || *v == 0)
            pOut = AttackType::Near;
        else if (*v == "Far" || *v == 1)
            pOut = AttackType::Far;
        else
            FieldFail(pName, "must be \"Near\" or \"Far\" (found " + Show(*v) + ")");
    }

    // Weights from 0 to 1, at most ten; with pGrades, at least one and one of them above 0.0001.
    void Weights(const char* pName, std::vector<float>& pOut, bool pGrades) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_array()) return FieldFail(pName, "must be a list of numbers (found " + Show(*v) + ")");
        // An empty list passes for type weights but not for grade weights, from which something
        // must be pickable.
        if (v->size() > static_cast<size_t>(MAX_GRADE) || (pGrades && v->empty()))
            return FieldFail(pName, "must hold " + std::string(pGrades ? "1" : "0") + " to " +
                                        std::to_string(MAX_GRADE) + " weights (found " + std::to_string(v->size()) +
                                        ")");
        // Filled aside and moved out at the end, so a bad entry leaves pOut untouched.
        std::vector<float> out;
        bool pickable = false;
        for (size_t i = 0; i < v->size(); ++i) {
            const nlohmann::json& w = (*v)[i];
            if (!w.is_number() || !WEIGHT.Holds(w.get<double>()))
                return FieldFail(pName, "entry " + std::to_string(i) + " must be a number " + WEIGHT.Text() +
                                            " (found " + Show(w) + ")");
            out.push_back(w.get<float>());
            // Compares the stored float, not the double read, against the threshold. The weights
            // need not add up to 1; one above the threshold is enough.
            pickable = pickable || out.back() > MIN_WEIGHT;
        }
        if (pGrades && !pickable) return FieldFail(pName, "needs at least one weight above 0.0001");
        pOut = std::move(out);
    }

    // Reports a field that no reader asked for (a misspelt name would otherwise go unnoticed).
    void NoOtherFields() {
        // Must come after the last read: a field not yet asked for is missing from mSeen and would
        // be reported as unknown.
        if (!Ok()) return;
        for (auto it = mRecord.begin(); it != mRecord.end(); ++it)
            if (!mSeen.count(it.key())) return FieldFail(eng::PrintableText(it.key()).c_str(), "is not a known field");
    }

    void Fail(const std::string& pText) {
        // Keeps the first fault; later ones are dropped.
        if (mError.empty()) mError = pText;
    }
    void FieldFail(const char* pName, const std::string& pProblem) {
        Fail(mLabel + ", field \"" + pName + "\": " + pProblem);
    }

private:
    // The shared first step of the typed readers. Null means a fault is already recorded, so the
    // caller returns without adding one and leaves its output as it was.
    const nlohmann::json* Field(const char* pName) {
        if (!Ok()) return nullptr;
        // Noted under the exact name asked for, which NoOtherFields compares with the record's own
        // keys.
        mSeen.insert(pName);
        auto it = mRecord.find(pName);
        if (it == mRecord.end()) {
            FieldFail(pName, "is missing");
            return nullptr;
        }
        return &*it;
    }
    static std::string Show(const nlohmann::json& pValue) { return eng::JsonFile::Preview(pValue); }

    const nlohmann::json& mRecord;
    std::string mLabel;
    // The caller's string, shared by the top-level reader and the record readers; empty means no
    // fault so far.
    std::string& mError;
    std::set<std::string> mSeen;
};

// pIndex counts from 0 and levels from 1, so the label for index 4 is "Levels[4] (level 5)". All
// fields are required, and the order of the reads decides which of several faults is named.
std::shared_ptr<LevelData> ReadLevel(const nlohmann::json& pJson, size_t pIndex, std::string& pError) {
    auto d = std::make_shared<LevelData>();
    RecordReader r(pJson, "Levels[" + std::to_string(pIndex) + "] (level " + std::to_string(pIndex + 1) + ")",
                   pError);
    r.Int("BlockSideCount", d->BlockSideCount, BLOCK_SIDE_COUNT);
    r.Int("FriendBaseHp", d->FriendBaseHp, BASE_HP);
    r.Weights("FriendTypeProbs", d->FriendTypeProbs, false);
    r.Weights("FriendGradeProbs", d->FriendGradeProbs, true);
    r.Int("EnemyBaseHp", d->EnemyBaseHp, BASE_HP);
    r.Weights("EnemyTypeProbs", d->EnemyTypeProbs, false);
    r.Weights("EnemyGradeProbs", d->EnemyGradeProbs, true);
    r.Int("WaveCount", d->WaveCount, WAVE_COUNT);
    r.Float("WaveDelta", d->WaveDelta, WAVE_DELTA);
    r.Int("NumPerWave", d->NumPerWave, NUM_PER_WAVE);
    r.NoOtherFields();
    // A partly filled record is never handed out.
    return r.Ok() ? d : nullptr;
}

std::shared_ptr<UnitAttributes> ReadAttrs(const nlohmann::json& pJson, size_t pIndex, std::string& pError) {
    auto a = std::make_shared<UnitAttributes>();
    std::string label = "UnitAttrs[" + std::to_string(pIndex) + "]";
    // Adds the key to the label when there is a readable one, since an index alone is hard to find
    // in a long list. The object and contains tests come first because indexing a const JSON value
    // needs the key to exist.
    if (pJson.is_object() && pJson.contains("Key") && pJson["Key"].is_string())
        label += " (key " + eng::PrintableText(pJson["Key"].get<std::string>()) + ")";
    RecordReader r(pJson, label, pError);
    r.String("Key", a->Key);
    r.Int("UnitType", a->UnitType, UNIT_TYPE);
    r.Int("Grade", a->Grade, GRADE);
    r.Float("MoveSpeed", a->MoveSpeed, MOVE_SPEED);
    r.Int("TotalHp", a->TotalHp, TOTAL_HP);
    r.Attack("AtkType", a->AtkType);
    r.Int("AtkPoint", a->AtkPoint, ATK_POINT);
    r.Int("AtkArea", a->AtkArea, ATK_AREA);
    r.Float("AtkInterval", a->AtkInterval, ATK_INTERVAL);
    r.Float("AtkDistance", a->AtkDistance, ATK_DISTANCE);
    r.Float("Mass", a->Mass, MASS);
    r.Float("Scale", a->Scale, SCALE);
    r.Float("ColliderR", a->ColliderR, COLLIDER_R);
    r.Float("ColliderH", a->ColliderH, COLLIDER_H);
    r.NoOtherFields();
    // Lookups go by Key alone, so a key that disagrees with its type and grade would hand this
    // record to another soldier.
    if (r.Ok() && a->Key != UnitAttributes::MakeKey(a->UnitType, a->Grade))
        r.FieldFail("Key", "must be \"" + UnitAttributes::MakeKey(a->UnitType, a->Grade) +
                               "\" for its UnitType and Grade (found \"" + eng::PrintableText(a->Key) + "\")");
    // Asked again because the key check above may have failed after the fields passed.
    return r.Ok() ? a : nullptr;
}

// A soldier without its own record fights with the built-in fallback, which is rarely what the
// designer meant: say which keys are missing, in one line.
void WarnMissingAttrs(const GameConfig& pConfig) {
    const std::vector<std::string> missing = pConfig.MissingAttrKeys();
    if (missing.empty()) return;
    constexpr size_t SHOWN = 6;
    std::string keys;
    // With all 40 keys missing, six are listed and the line ends in "and 34 more".
    for (size_t i = 0; i < missing.size() && i < SHOWN; ++i) keys += (i ? ", " : "") + missing[i];
    if (missing.size() > SHOWN) keys += " and " + std::to_string(missing.size() - SHOWN) + " more";
    eng::Log::Warning("GameConfig: UnitAttrs has no record keyed " + keys +
                      "; those soldiers fight with the built-in attributes");
}

}  // namespace

std::shared_ptr<GameConfig> GameConfig::FromJson(const nlohmann::json& pJson, std::string& pError) {
    // Readers take any text in pError as a fault, so one left from an earlier call would fail this
    // load.
    pError.clear();
    auto config = std::make_shared<GameConfig>();
    RecordReader top(pJson, "top level", pError);
    top.Bool("IsDebug", config->IsDebug);
    // Also catches a top level that is not an object, before the searches below.
    if (!top.Ok()) return nullptr;

    const auto levels = pJson.find("Levels");
    if (levels == pJson.end() || !levels->is_array()) {
        top.FieldFail("Levels", "must be a list of level records");
        return nullptr;
    }
    // The count must match exactly; a longer list is refused as well as a shorter one.
    if (levels->size() != static_cast<size_t>(LEVEL_COUNT)) {
        top.FieldFail("Levels", "must hold " + std::to_string(LEVEL_COUNT) + " level records (found " +
                                    std::to_string(levels->size()) + ")");
        return nullptr;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        // A null return has already put its message in pError, so it is passed up unchanged.
        auto level = ReadLevel((*levels)[i], i, pError);
        if (!level) return nullptr;
        config->Levels.push_back(std::move(level));
    }

    const auto attrs = pJson.find("UnitAttrs");
    if (attrs == pJson.end() || !attrs->is_array()) {
        top.FieldFail("UnitAttrs", "must be a list of unit attribute records");
        return nullptr;
    }
    // An empty list is accepted, and so are two records with the same key; GetAttrs then finds the
    // earlier one.
    for (size_t i = 0; i < attrs->size(); ++i) {
        auto a = ReadAttrs((*attrs)[i], i, pError);
        if (!a) return nullptr;
        config->UnitAttrs.push_back(std::move(a));
    }

    // NoOtherFields cannot do this job for the top level: both lists are found without the reader,
    // so it would report them as unknown. A new top-level field has to be added to this condition.
    for (auto it = pJson.begin(); it != pJson.end(); ++it)
        if (it.key() != "IsDebug" && it.key() != "Levels" && it.key() != "UnitAttrs") {
            top.FieldFail(eng::PrintableText(it.key()).c_str(), "is not a known field");
            return nullptr;
        }
    // Left until the file has passed, so a refused file gives its error without this warning.
    WarnMissingAttrs(*config);
    return config;
}

std::vector<std::string> GameConfig::MissingAttrKeys() const {
    // Gathered once so that each of the 40 type and grade pairs needs a set lookup, not a pass
    // over the records.
    std::set<std::string> have;
    for (const auto& a : UnitAttrs)
        if (a) have.insert(a->Key);
    std::vector<std::string> missing;
    for (int type = FIRST_SOLDIER_TYPE; type <= LAST_SOLDIER_TYPE; ++type)
        for (int grade = 1; grade <= MAX_GRADE; ++grade)
            if (!have.count(UnitAttributes::MakeKey(type, grade))) missing.push_back(UnitAttributes::MakeKey(type, grade));
    return missing;
}

std::shared_ptr<LevelData> GameConfig::GetLevelData(int pLevel) const {
    // Expected for levels past the last record, so nothing is logged.
    if (pLevel > LEVEL_COUNT) return LevelData::Default();
    // Levels is public and can be filled without FromJson, hence the tests for a short list and an
    // empty slot. The order matters: the index is used only once it is known to be in range.
    if (pLevel < 1 || static_cast<size_t>(pLevel) > Levels.size() || !Levels[static_cast<size_t>(pLevel - 1)]) {
        eng::Log::Error("GameConfig.GetLevelData: no record for level " + std::to_string(pLevel) +
                        "; the default record is used");
        return LevelData::Default();
    }
    // Level 7 is index 6. The record is shared, so a change made through it shows in later
    // lookups.
    return Levels[static_cast<size_t>(pLevel - 1)];
}

std::shared_ptr<UnitAttributes> GameConfig::GetAttrs(int pUnitType, int pGrade) const {
    const std::string key = UnitAttributes::MakeKey(pUnitType, pGrade);
    // Walks the list from the front, skipping empty slots, so the cost grows with the number of
    // records.
    for (const auto& a : UnitAttrs)
        if (a && a->Key == key) return a;
    // Not logged here; FromJson has already warned about soldiers in the expected type range.
    return UnitAttributes::Default();
}

}  // namespace game
