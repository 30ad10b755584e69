/*
 * Reads the goals of a balance search from JSON and measures how far a table of results misses
 * them. Parse checks the text field by field and gives up at the first wrong one, leaving its
 * message in pError. Judge then walks the table and hands each finding to a callback as a text and
 * a size. Score and Misses both go through Judge, so the number the search sees and the lines a
 * person reads come from the same rules.
 */
#include "TuneTargets.h"

#include <cmath>
#include <cstdio>

#include "ConfigShape.h"

namespace {

// Judge compares neighbouring rows only up to this level; later levels may jump or get easier
// without a miss.
constexpr int LAST_STEPPED_LEVEL = 20;

// Reads the fields of one JSON object, stopping at the first that is wrong.
class Fields {
public:
    // The object and the error text are held by reference and must outlive the reader. pWhere is
    // the prefix for messages, as in "fight." for field "fight.max_mean".
    Fields(const nlohmann::json& pObject, std::string pWhere, std::string& pError)
        : mObject(pObject), mWhere(std::move(pWhere)), mError(pError) {}

    // An absent optional key succeeds and leaves pOut alone, so the caller's default stands. A
    // number written as 5.0 is refused, since JSON parsing makes it a float. The range is tested
    // as long long before narrowing, so 3000000000 is refused rather than cut down to an int.
    bool Whole(const char* pKey, int pMin, int pMax, int& pOut, bool pRequired = false) {
        const auto it = mObject.find(pKey);
        if (it == mObject.end()) return !pRequired || Fail(pKey, "is missing");
        if (!it->is_number_integer() || it->get<long long>() < pMin || it->get<long long>() > pMax)
            return Fail(pKey, "expected a whole number from " + std::to_string(pMin) + " to " + std::to_string(pMax));
        pOut = it->get<int>();
        return true;
    }
    bool Number(const char* pKey, double pMin, double pMax, double& pOut) {
        const auto it = mObject.find(pKey);
        if (it == mObject.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < pMin ||
            it->get<double>() > pMax)
            return Fail(pKey, "expected a number from " + Text(pMin) + " to " + Text(pMax));
        pOut = it->get<double>();
        return true;
    }
    // Success with a null pOut means the key is absent. Otherwise pOut points into the parsed
    // document and is valid only as long as that is.
    bool Object(const char* pKey, const nlohmann::json*& pOut) {
        const auto it = mObject.find(pKey);
        pOut = nullptr;
        if (it == mObject.end()) return true;
        if (!it->is_object()) return Fail(pKey, "expected an object");
        pOut = &*it;
        return true;
    }
    // Returns false in every case, so that a check can set the message and leave in one statement.
    bool Fail(const std::string& pKey, const std::string& pWhy) {
        mError = "field \"" + mWhere + pKey + "\": " + pWhy;
        return false;
    }
    // %g keeps six significant digits and drops trailing zeros: 0.25 gives "0.25" and 1e6 gives
    // "1e+06".
    static std::string Text(double pValue) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", pValue);
        return text;
    }

private:
    const nlohmann::json& mObject;
    std::string mWhere;
    std::string& mError;
};

// The index found here is also the position in Start and Fixed, which follow the order of
// ConfigShape::Params. -1 means no such parameter.
int ParamIndex(const std::string& pName) {
    const auto& params = ConfigShape::Params();
    for (std::size_t i = 0; i < params.size(); ++i)
        if (pName == params[i].Name) return static_cast<int>(i);
    return -1;
}

bool ParseRanges(const nlohmann::json& pRoot, TuneTargets& pOut, std::string& pError) {
    const auto levels = pRoot.find("levels");
    if (levels == pRoot.end()) return true;
    if (!levels->is_array()) {
        pError = "field \"levels\": expected a list";
        return false;
    }
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        const std::string where = "levels[" + std::to_string(i) + "].";
        if (!entry.is_object()) {
            pError = "field \"levels[" + std::to_string(i) + "]\": expected an object";
            return false;
        }
        Fields f(entry, where, pError);
        TuneTargets::WinRange r;
        // From is read first because it is the lower bound for To: with from 5 and to 3, the
        // message asks for a whole number from 5 to 1000. A range of one level has both equal.
        if (!f.Whole("from", 1, 1000, r.From, true) || !f.Whole("to", r.From, 1000, r.To, true)) return false;
        const auto win = entry.find("win_rate");
        // The size and types are tested before the values are read. Low at least 0, high at most 1
        // and low not above high together keep both ends within 0 to 1.
        if (win == entry.end() || !win->is_array() || win->size() != 2 || !(*win)[0].is_number() ||
            !(*win)[1].is_number() || (*win)[0].get<double>() < 0.0 || (*win)[1].get<double>() > 1.0 ||
            (*win)[0].get<double>() > (*win)[1].get<double>())
            return f.Fail("win_rate", "expected [LOW, HIGH] with 0 <= LOW <= HIGH <= 1");
        r.Low = (*win)[0].get<double>();
        r.High = (*win)[1].get<double>();
        pOut.WinRanges.push_back(r);
    }
    return true;
}

bool ParseStart(const nlohmann::json& pRoot, TuneTargets& pOut, std::string& pError) {
    const auto& params = ConfigShape::Params();
    // Starts from the search's own start point with nothing fixed; the file then overrides single
    // entries by name.
    pOut.Start = ConfigShape::StartPoint();
    pOut.Fixed.assign(params.size(), false);
    if (const auto start = pRoot.find("start"); start != pRoot.end()) {
        if (!start->is_object()) {
            pError = "field \"start\": expected an object";
            return false;
        }
        for (const auto& [name, value] : start->items()) {
            const int i = ParamIndex(name);
            if (i < 0) {
                pError = "field \"start." + name + "\": not a parameter of the search";
                return false;
            }
            Fields f(*start, "start.", pError);
            // A start value has to lie within its parameter's own Low and High, so the search
            // cannot begin outside its bounds.
            if (!f.Number(name.c_str(), params[i].Low, params[i].High, pOut.Start[i])) return false;
        }
    }
    if (const auto fixed = pRoot.find("fixed"); fixed != pRoot.end()) {
        if (!fixed->is_array()) {
            pError = "field \"fixed\": expected a list of parameter names";
            return false;
        }
        for (const auto& name : *fixed) {
            // An entry that is not a string takes the same path as an unknown name, and dump shows
            // it in the message as it was written.
            const int i = name.is_string() ? ParamIndex(name.get<std::string>()) : -1;
            if (i < 0) {
                pError = "field \"fixed\": " + name.dump() + " is not a parameter of the search";
                return false;
            }
            pOut.Fixed[i] = true;
        }
    }
    return true;
}

// The relative excess over a limit: 45 against 30 gives 0.5, and 30 against 30 gives 0. A limit of
// 0 switches the check off. Being a ratio, it lets seconds and swipes be added up in one score.
double Over(double pValue, double pLimit) { return pLimit > 0.0 && pValue > pLimit ? pValue / pLimit - 1.0 : 0.0; }

}  // namespace

std::optional<TuneTargets> TuneTargets::Parse(const std::string& pText, std::string& pError) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json root = nlohmann::json::parse(pText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        pError = "not a JSON object";
        return std::nullopt;
    }
    TuneTargets t;
    Fields f(root, "", pError);
    const nlohmann::json *fight = nullptr, *swipes = nullptr, *rush = nullptr;
    // The chain stops at the first failure, so pError keeps the message of the first wrong field.
    // The three section pointers are set here and read below, while root is still alive.
    if (!f.Whole("seeds", 1, 1000, t.Seeds) || !f.Whole("evaluations", 1, 100000, t.Evaluations) ||
        !f.Whole("jobs", 0, 1024, t.Jobs) || !f.Number("max_win_rate_step", 0.0, 1.0, t.MaxWinRateStep) ||
        !f.Number("max_win_rate_rise", 0.0, 1.0, t.MaxWinRateRise) || !f.Object("fight", fight) ||
        !f.Object("swipes", swipes) || !f.Object("rush", rush) || !ParseRanges(root, t, pError) ||
        !ParseStart(root, t, pError))
        return std::nullopt;
    if (fight) {
        Fields g(*fight, "fight.", pError);
        if (!g.Number("max_mean", 0.0, 1e6, t.MaxMeanFight) || !g.Number("max_p95", 0.0, 1e6, t.MaxP95Fight))
            return std::nullopt;
    }
    if (swipes) {
        Fields g(*swipes, "swipes.", pError);
        if (!g.Number("max_mean", 0.0, 1e6, t.MaxMeanSwipes) || !g.Whole("last_level", 1, 1000, t.SwipesLastLevel))
            return std::nullopt;
    }
    if (rush) {
        Fields g(*rush, "rush.", pError);
        // Both fields are required once the section is there. Judge divides by RushSeeds, so a
        // seed count of at least 1 matters.
        if (!g.Whole("level", 1, 1000, t.RushLevel, true) || !g.Whole("seeds", 1, 1000, t.RushSeeds, true))
            return std::nullopt;
    }
    return t;
}

// Calls pReport with a text and the size of the miss, in table order. The fight and swipe checks
// report even when the size is 0, so a callback has to cope with zeros: Score adds nothing for
// them and Misses filters them out.
template <class Report>
void TuneTargets::Judge(const BalanceTable& pTable, int pRushWins, Report&& pReport) const {
    const BalanceTable::Row* before = nullptr;
    for (const BalanceTable::Row& row : pTable.Rows()) {
        const std::string level = "level " + std::to_string(row.Level);
        // The miss is the plain count of runs, so it weighs far more than a win rate: two
        // unfinished runs add 4 to the score, a win rate 0.1 out of range adds 0.01.
        if (row.Unfinished > 0) pReport(level + ": runs that did not end", static_cast<double>(row.Unfinished));
        // Ranges may overlap, and a level is held to each one that covers it; a level in none has
        // no win rate target.
        for (const WinRange& r : WinRanges) {
            if (row.Level < r.From || row.Level > r.To) continue;
            if (row.WinRate < r.Low) pReport(level + ": win rate below its range", r.Low - row.WinRate);
            if (row.WinRate > r.High) pReport(level + ": win rate above its range", row.WinRate - r.High);
        }
        pReport(level + ": mean fight too long", Over(row.MeanFightSeconds, MaxMeanFight));
        pReport(level + ": 95th percentile fight too long", Over(row.P95FightSeconds, MaxP95Fight));
        if (row.Level <= SwipesLastLevel) pReport(level + ": too many swipes", Over(row.MeanSwipes, MaxMeanSwipes));
        // The first row has nothing to be compared with.
        if (before && row.Level <= LAST_STEPPED_LEVEL) {
            const double step = std::abs(row.WinRate - before->WinRate);
            if (step > MaxWinRateStep) pReport(level + ": win rate jumps from the level before", step - MaxWinRateStep);
            // A rise can miss twice, once as a jump and once as a level that got easier. From 0.5
            // to 0.8 with a step limit of 0.2 and a rise limit of 0.1, the misses are 0.1 and 0.2.
            // A fall counts only as a jump.
            const double rise = row.WinRate - before->WinRate;
            if (rise > MaxWinRateRise) pReport(level + ": easier than the level before", rise - MaxWinRateRise);
        }
        before = &row;
    }
    // The miss is the share of rush runs won: 3 wins over 20 seeds give 0.15.
    if (RushLevel > 0 && pRushWins > 0)
        pReport("level " + std::to_string(RushLevel) + ": won by fighting at once",
                static_cast<double>(pRushWins) / RushSeeds);
}

double TuneTargets::Score(const BalanceTable& pTable, int pRushWins) const {
    double score = 0.0;
    // Squaring makes one large miss cost more than several small ones: 0.3 adds 0.09, while three
    // of 0.1 add 0.03. A score of 0 means no target is missed.
    Judge(pTable, pRushWins, [&](const std::string&, double pMiss) { score += pMiss * pMiss; });
    return score;
}

std::vector<std::string> TuneTargets::Misses(const BalanceTable& pTable, int pRushWins) const {
    std::vector<std::string> lines;
    Judge(pTable, pRushWins, [&](const std::string& pWhat, double pMiss) {
        if (pMiss > 0.0) lines.push_back(pWhat + " (by " + Fields::Text(pMiss) + ")");
    });
    return lines;
}
