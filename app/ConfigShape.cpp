/*
 * Builds a game configuration from a short vector of numbers and writes it out as text. Make
 * copies the base configuration, limits each number to its range, rescales the unit records and
 * then rewrites the first levels, most of whose values run from a first-level to a last-level
 * number. GradeWeights turns a mean and a spread into the chance of each grade. Everything Make
 * doesn't shape stays as it is in the base, and Dump keeps the order of the keys.
 */
#include "ConfigShape.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int MAX_GRADE = 10;
// Records past this level keep their own values from the base, though the reshaped units are
// shared by all levels.
constexpr int SHAPED_LEVELS = 20;

// Positions in the vector, in the same order as the entries of Params. A parameter added or moved
// in one must be added or moved in the other, or Make reads the wrong number.
enum Index {
    GRADE_GROWTH,
    ATTACK_SCALE,
    ENEMY_COUNT_FIRST,
    ENEMY_COUNT_LAST,
    ENEMY_GRADE_FIRST,
    ENEMY_GRADE_LAST,
    ENEMY_GRADE_CURVE,
    ENEMY_SPREAD,
    FRIEND_GRADE_FIRST,
    FRIEND_GRADE_LAST,
    FRIEND_SPREAD,
    ENEMY_BASE_HP_FIRST,
    ENEMY_BASE_HP_LAST,
    FRIEND_BASE_HP_FIRST,
    FRIEND_BASE_HP_LAST,
};

// The first level's new blocks keep to one or two grades: the lesson there is the merge itself.
constexpr double FIRST_FRIEND_SPREAD = 0.3;

double Lerp(double pFirst, double pLast, double pT) { return pFirst + (pLast - pFirst) * pT; }

// Base hit points in steps of 25: numbers a designer reads at a glance.
int BaseHp(double pValue) { return std::max(25, static_cast<int>(std::lround(pValue / 25.0)) * 25); }

// The unit records of one type at every grade, from its grade-1 record. A grade holds at least
// twice the hit points and damage of the grade below, after rounding too: a merge of two
// soldiers into one never makes the army weaker.
void ShapeUnits(nlohmann::ordered_json& pUnits, double pGrowth, double pAttackScale) {
    // Copies, not references: the loop below overwrites the grade-1 records too, and the higher
    // grades must still grow from the unscaled attack. The first record of a type wins if there
    // are several.
    std::map<long long, nlohmann::ordered_json> first;
    for (const auto& u : pUnits)
        if (u.value("Grade", 0) == 1) first.emplace(u.value("UnitType", 0LL), u);
    std::map<std::pair<long long, int>, std::pair<long long, long long>> made;  // (type, grade) -> (hp, atk)
    // Sorting pointers lets the grades be worked through from low to high, so the grade below is
    // already made, while the records keep their places in the array.
    std::vector<nlohmann::ordered_json*> order;
    for (auto& u : pUnits) order.push_back(&u);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->value("Grade", 0) < b->value("Grade", 0); });
    for (nlohmann::ordered_json* u : order) {
        const long long type = u->value("UnitType", 0LL);
        const int grade = u->value("Grade", 0);
        const auto base = first.find(type);
        // Units without a grade-1 record of their type are left as they are.
        if (base == first.end() || grade < 1) continue;
        const double factor = std::pow(pGrowth, grade - 1);
        long long hp = std::llround(base->second.value("TotalHp", 1LL) * factor);
        long long atk = std::llround(base->second.value("AtkPoint", 1LL) * pAttackScale * factor);
        // Rounding can break the doubling: an attack of 3 at scale 0.5 and growth 2 gives 1.5,
        // rounded to 2, at grade 1 but 3 at grade 2, which is raised to 4 here. The raised value
        // is the one the next grade is measured against.
        if (const auto below = made.find({type, grade - 1}); below != made.end()) {
            hp = std::max(hp, 2 * below->second.first);
            atk = std::max(atk, 2 * below->second.second);
        }
        made[{type, grade}] = {std::max(1LL, hp), std::max(1LL, atk)};
        (*u)["TotalHp"] = made[{type, grade}].first;
        (*u)["AtkPoint"] = made[{type, grade}].second;
    }
}

nlohmann::ordered_json Weights(const std::vector<double>& pWeights) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (double w : pWeights) list.push_back(w);
    return list;
}

// One record on one line, with the spaces of the shipped file after colons and commas.
std::string OneLine(const nlohmann::ordered_json& pValue) {
    // An empty out marks the first member, which gets the opening bracket instead of a comma.
    // Nested values go through the same function, giving text such as {"a": 1, "b": [2, 3]}.
    std::string out;
    if (pValue.is_object()) {
        for (const auto& [key, value] : pValue.items())
            out += (out.empty() ? "{" : ", ") + nlohmann::ordered_json(key).dump() + ": " + OneLine(value);
        return out.empty() ? "{}" : out + "}";
    }
    if (pValue.is_array()) {
        for (const auto& value : pValue) out += (out.empty() ? "[" : ", ") + OneLine(value);
        return out.empty() ? "[]" : out + "]";
    }
    return pValue.dump();
}

}  // namespace

const std::vector<ConfigShape::Param>& ConfigShape::Params() {
    static const std::vector<Param> PARAMS = {
        {"grade_growth", 2.0, 2.6, 2.0},
        {"attack_scale", 0.5, 3.0, 1.0},
        {"enemy_count_first", 2.0, 12.0, 5.0},
        {"enemy_count_last", 2.0, 20.0, 14.0},
        {"enemy_grade_first", 1.0, 2.5, 1.3},
        {"enemy_grade_last", 2.0, 9.0, 4.5},
        {"enemy_grade_curve", 0.5, 2.0, 1.0},
        {"enemy_spread", 0.3, 2.0, 0.7},
        {"friend_grade_first", 1.0, 2.0, 1.0},
        {"friend_grade_last", 1.0, 7.0, 3.0},
        {"friend_spread", 0.3, 2.0, 0.5},
        {"enemy_base_hp_first", 200.0, 3000.0, 500.0},
        {"enemy_base_hp_last", 500.0, 8000.0, 2400.0},
        {"friend_base_hp_first", 200.0, 3000.0, 500.0},
        {"friend_base_hp_last", 500.0, 8000.0, 1925.0},
    };
    return PARAMS;
}

std::vector<double> ConfigShape::StartPoint() {
    std::vector<double> x;
    for (const Param& p : Params()) x.push_back(p.Start);
    return x;
}

// A bell curve over the grades, scaled to a sum of one and rounded to three decimals. A mean of 1
// and a spread of 0.3 give 0.996 and 0.004. The position in the list is the grade, so only zeros
// at the end are dropped; those in front must stay.
std::vector<double> ConfigShape::GradeWeights(double pMean, double pSpread) {
    const double mean = std::clamp(pMean, 1.0, static_cast<double>(MAX_GRADE));
    // The floor prevents a division by zero. The nearest grade is at most half a step from the
    // mean, so even at 0.05 its raw weight is above zero and the sum can be divided by.
    const double spread = std::max(pSpread, 0.05);
    std::vector<double> raw(MAX_GRADE);
    double sum = 0.0;
    for (int g = 1; g <= MAX_GRADE; ++g) sum += raw[g - 1] = std::exp(-std::pow((g - mean) / spread, 2) / 2.0);
    std::vector<double> weights(MAX_GRADE);
    int most = 0;
    double rounded = 0.0;
    for (int i = 0; i < MAX_GRADE; ++i) {
        weights[i] = std::round(1000.0 * raw[i] / sum) / 1000.0;
        rounded += weights[i];
        if (weights[i] > weights[most]) most = i;
    }
    // The rounding's remainder goes to the likeliest grade, so the weights add up to one.
    weights[most] = std::round(1000.0 * (weights[most] + 1.0 - rounded)) / 1000.0;
    while (weights.size() > 1 && weights.back() <= 0.0) weights.pop_back();
    return weights;
}

nlohmann::ordered_json ConfigShape::Make(const nlohmann::ordered_json& pBase, const std::vector<double>& pX) {
    nlohmann::ordered_json config = pBase;
    // A vector that is too short leaves the remaining parameters at their start values, and
    // surplus numbers are ignored.
    std::vector<double> x = StartPoint();
    for (std::size_t i = 0; i < x.size() && i < pX.size(); ++i)
        x[i] = std::clamp(pX[i], Params()[i].Low, Params()[i].High);
    if (config.contains("UnitAttrs") && config["UnitAttrs"].is_array())
        ShapeUnits(config["UnitAttrs"], x[GRADE_GROWTH], x[ATTACK_SCALE]);
    if (!config.contains("Levels") || !config["Levels"].is_array()) return config;
    auto& levels = config["Levels"];
    for (int level = 1; level <= SHAPED_LEVELS && level <= static_cast<int>(levels.size()); ++level) {
        // Runs from 0 at level 1 to 1 at level 20, whatever the number of records: level 11 gets
        // 10/19, about 0.53. A count going from 5 to 14 is then 9.7, rounded to 10.
        const double t = (level - 1) / static_cast<double>(SHAPED_LEVELS - 1);
        auto& record = levels[level - 1];
        record["NumPerWave"] = static_cast<int>(std::lround(Lerp(x[ENEMY_COUNT_FIRST], x[ENEMY_COUNT_LAST], t)));
        // The curve bends only the enemy's mean grade. At level 11 an exponent of 2 turns 0.53
        // into 0.28, so the grades rise late; an exponent below 1 makes them rise early.
        record["EnemyGradeProbs"] = Weights(GradeWeights(
            Lerp(x[ENEMY_GRADE_FIRST], x[ENEMY_GRADE_LAST], std::pow(t, x[ENEMY_GRADE_CURVE])), x[ENEMY_SPREAD]));
        // The spread widens with the level too, so the friend_spread parameter has no effect on
        // level 1 and its full effect on level 20.
        record["FriendGradeProbs"] =
            Weights(GradeWeights(Lerp(x[FRIEND_GRADE_FIRST], x[FRIEND_GRADE_LAST], t), Lerp(FIRST_FRIEND_SPREAD, x[FRIEND_SPREAD], t)));
        // Rounded to the nearest step: 1510 becomes 1500, and 1515 becomes 1525.
        record["EnemyBaseHp"] = BaseHp(Lerp(x[ENEMY_BASE_HP_FIRST], x[ENEMY_BASE_HP_LAST], t));
        record["FriendBaseHp"] = BaseHp(Lerp(x[FRIEND_BASE_HP_FIRST], x[FRIEND_BASE_HP_LAST], t));
    }
    return config;
}

// Each element of a top-level array gets a line of its own, so a changed level or unit shows up as
// one changed line. Other top-level values are written compactly on their key's line.
std::string ConfigShape::Dump(const nlohmann::ordered_json& pConfig) {
    std::string out = "{\n";
    std::size_t n = 0;
    for (const auto& [key, value] : pConfig.items()) {
        out += "  " + nlohmann::ordered_json(key).dump() + ": ";
        if (value.is_array()) {
            out += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i)
                out += "    " + OneLine(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += value.dump();
        }
        out += ++n < pConfig.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}
