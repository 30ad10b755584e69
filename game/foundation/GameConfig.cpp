#include "game/foundation/GameConfig.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "game/foundation/Tools.h"

namespace game {
namespace {

constexpr float MIN_WEIGHT = Tools::MIN_WEIGHT;
constexpr int MAX_GRADE = 10;

// Reads the fields of one JSON record, stopping at the first fault, which it words as
// `<record>, field "<name>": <problem>`.
class RecordReader {
public:
    RecordReader(const nlohmann::json& pRecord, std::string pLabel, std::string& pError)
        : mRecord(pRecord), mLabel(std::move(pLabel)), mError(pError) {
        if (!mRecord.is_object()) Fail(mLabel + ": must be an object");
    }

    bool Ok() const { return mError.empty(); }

    void Int(const char* pName, int& pOut, long long pMin = std::numeric_limits<int>::min()) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_number_integer()) return FieldFail(pName, "must be an integer (found " + v->dump() + ")");
        const long long n = v->get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return FieldFail(pName, "does not fit a 32-bit integer (found " + v->dump() + ")");
        if (n < pMin) return FieldFail(pName, "must be at least " + std::to_string(pMin) + " (found " + v->dump() + ")");
        pOut = static_cast<int>(n);
    }

    // pAbove: the value must be strictly above pMin.
    void Float(const char* pName, float& pOut, float pMin, bool pAbove) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_number()) return FieldFail(pName, "must be a number (found " + v->dump() + ")");
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return FieldFail(pName, "must be a finite 32-bit number (found " + v->dump() + ")");
        if (pAbove ? !(d > pMin) : !(d >= pMin))
            return FieldFail(pName, std::string(pAbove ? "must be above " : "must be at least ") + Num(pMin) +
                                        " (found " + v->dump() + ")");
        pOut = static_cast<float>(d);
    }

    void Bool(const char* pName, bool& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_boolean()) return FieldFail(pName, "must be true or false (found " + v->dump() + ")");
        pOut = v->get<bool>();
    }

    void String(const char* pName, std::string& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_string()) return FieldFail(pName, "must be a text (found " + v->dump() + ")");
        pOut = v->get<std::string>();
    }

    void Attack(const char* pName, AttackType& pOut) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (*v == "Near" || *v == 0)
            pOut = AttackType::Near;
        else if (*v == "Far" || *v == 1)
            pOut = AttackType::Far;
        else
            FieldFail(pName, "must be \"Near\" or \"Far\" (found " + v->dump() + ")");
    }

    // Non-negative weights; with pGrades, 1 to 10 of them and at least one above 0.0001.
    void Weights(const char* pName, std::vector<float>& pOut, bool pGrades) {
        const nlohmann::json* v = Field(pName);
        if (!v) return;
        if (!v->is_array()) return FieldFail(pName, "must be a list of numbers (found " + v->dump() + ")");
        std::vector<float> out;
        bool pickable = false;
        for (size_t i = 0; i < v->size(); ++i) {
            const nlohmann::json& w = (*v)[i];
            if (!w.is_number() || !std::isfinite(w.get<double>()) || w.get<double>() < 0.0 ||
                w.get<double>() > std::numeric_limits<float>::max())
                return FieldFail(pName, "entry " + std::to_string(i) + " must be a number of 0 or more (found " +
                                            w.dump() + ")");
            out.push_back(w.get<float>());
            pickable = pickable || out.back() > MIN_WEIGHT;
        }
        if (pGrades) {
            if (out.empty() || out.size() > static_cast<size_t>(MAX_GRADE))
                return FieldFail(pName, "must hold 1 to " + std::to_string(MAX_GRADE) + " grade weights (found " +
                                            std::to_string(out.size()) + ")");
            if (!pickable) return FieldFail(pName, "needs at least one weight above 0.0001");
        }
        pOut = std::move(out);
    }

    // Reports a field that no reader asked for (a misspelt name would otherwise go unnoticed).
    void NoOtherFields() {
        if (!Ok()) return;
        for (auto it = mRecord.begin(); it != mRecord.end(); ++it)
            if (!mSeen.count(it.key())) return FieldFail(it.key().c_str(), "is not a known field");
    }

    void Fail(const std::string& pText) {
        if (mError.empty()) mError = pText;
    }
    void FieldFail(const char* pName, const std::string& pProblem) {
        Fail(mLabel + ", field \"" + pName + "\": " + pProblem);
    }

private:
    const nlohmann::json* Field(const char* pName) {
        if (!Ok()) return nullptr;
        mSeen.insert(pName);
        auto it = mRecord.find(pName);
        if (it == mRecord.end()) {
            FieldFail(pName, "is missing");
            return nullptr;
        }
        return &*it;
    }
    static std::string Num(float pValue) {
        std::string s = std::to_string(pValue);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const nlohmann::json& mRecord;
    std::string mLabel;
    std::string& mError;
    std::set<std::string> mSeen;
};

std::shared_ptr<LevelData> ReadLevel(const nlohmann::json& pJson, size_t pIndex, std::string& pError) {
    auto d = std::make_shared<LevelData>();
    RecordReader r(pJson, "Levels[" + std::to_string(pIndex) + "] (level " + std::to_string(pIndex + 1) + ")",
                   pError);
    r.Int("BlockSideCount", d->BlockSideCount, 0);
    r.Int("FriendBaseHp", d->FriendBaseHp, 1);
    r.Weights("FriendTypeProbs", d->FriendTypeProbs, false);
    r.Weights("FriendGradeProbs", d->FriendGradeProbs, true);
    r.Int("EnemyBaseHp", d->EnemyBaseHp, 1);
    r.Weights("EnemyTypeProbs", d->EnemyTypeProbs, false);
    r.Weights("EnemyGradeProbs", d->EnemyGradeProbs, true);
    r.Int("WaveCount", d->WaveCount, 0);
    r.Float("WaveDelta", d->WaveDelta, 0.0f, false);
    r.Int("NumPerWave", d->NumPerWave, 1);
    r.NoOtherFields();
    return r.Ok() ? d : nullptr;
}

std::shared_ptr<UnitAttributes> ReadAttrs(const nlohmann::json& pJson, size_t pIndex, std::string& pError) {
    auto a = std::make_shared<UnitAttributes>();
    std::string label = "UnitAttrs[" + std::to_string(pIndex) + "]";
    if (pJson.is_object() && pJson.contains("Key") && pJson["Key"].is_string())
        label += " (key " + pJson["Key"].get<std::string>() + ")";
    RecordReader r(pJson, label, pError);
    r.String("Key", a->Key);
    r.Int("UnitType", a->UnitType, 0);
    r.Int("Grade", a->Grade, 1);
    r.Float("MoveSpeed", a->MoveSpeed, 0.0f, false);
    r.Int("TotalHp", a->TotalHp, 1);
    r.Attack("AtkType", a->AtkType);
    r.Int("AtkPoint", a->AtkPoint, 0);
    r.Int("AtkArea", a->AtkArea, 0);
    r.Float("AtkInterval", a->AtkInterval, 0.0f, true);
    r.Float("AtkDistance", a->AtkDistance, 0.0f, false);
    r.Float("Mass", a->Mass, 0.0f, true);
    r.Float("Scale", a->Scale, 0.0f, true);
    r.Float("ColliderR", a->ColliderR, 0.0f, true);
    r.Float("ColliderH", a->ColliderH, 0.0f, true);
    r.NoOtherFields();
    // Lookups go by Key alone, so a key that disagrees with its type and grade would hand this
    // record to another soldier.
    if (r.Ok() && a->Key != UnitAttributes::MakeKey(a->UnitType, a->Grade))
        r.FieldFail("Key", "must be \"" + UnitAttributes::MakeKey(a->UnitType, a->Grade) +
                               "\" for its UnitType and Grade (found \"" + a->Key + "\")");
    return r.Ok() ? a : nullptr;
}

}  // namespace

std::shared_ptr<GameConfig> GameConfig::FromJson(const nlohmann::json& pJson, std::string& pError) {
    pError.clear();
    auto config = std::make_shared<GameConfig>();
    RecordReader top(pJson, "top level", pError);
    top.Bool("IsDebug", config->IsDebug);
    if (!top.Ok()) return nullptr;

    const auto levels = pJson.find("Levels");
    if (levels == pJson.end() || !levels->is_array()) {
        top.FieldFail("Levels", "must be a list of level records");
        return nullptr;
    }
    if (levels->size() != static_cast<size_t>(LEVEL_COUNT)) {
        top.FieldFail("Levels", "must hold " + std::to_string(LEVEL_COUNT) + " level records (found " +
                                    std::to_string(levels->size()) + ")");
        return nullptr;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        auto level = ReadLevel((*levels)[i], i, pError);
        if (!level) return nullptr;
        config->Levels.push_back(std::move(level));
    }

    const auto attrs = pJson.find("UnitAttrs");
    if (attrs == pJson.end() || !attrs->is_array()) {
        top.FieldFail("UnitAttrs", "must be a list of unit attribute records");
        return nullptr;
    }
    for (size_t i = 0; i < attrs->size(); ++i) {
        auto a = ReadAttrs((*attrs)[i], i, pError);
        if (!a) return nullptr;
        config->UnitAttrs.push_back(std::move(a));
    }

    for (auto it = pJson.begin(); it != pJson.end(); ++it)
        if (it.key() != "IsDebug" && it.key() != "Levels" && it.key() != "UnitAttrs") {
            top.FieldFail(it.key().c_str(), "is not a known field");
            return nullptr;
        }
    return config;
}

std::shared_ptr<LevelData> GameConfig::GetLevelData(int pLevel) const {
    if (pLevel > LEVEL_COUNT) return LevelData::Default();
    if (pLevel < 1 || static_cast<size_t>(pLevel) > Levels.size() || !Levels[static_cast<size_t>(pLevel - 1)]) {
        eng::Log::Error("GameConfig.GetLevelData: no record for level " + std::to_string(pLevel) +
                        "; the default record is used");
        return LevelData::Default();
    }
    return Levels[static_cast<size_t>(pLevel - 1)];
}

std::shared_ptr<UnitAttributes> GameConfig::GetAttrs(int pUnitType, int pGrade) const {
    const std::string key = UnitAttributes::MakeKey(pUnitType, pGrade);
    for (const auto& a : UnitAttrs)
        if (a && a->Key == key) return a;
    return UnitAttributes::Default();
}

}  // namespace game
