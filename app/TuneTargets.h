#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BalanceTable.h"

// What a designer asks of the numbers, read from a targets file, and how far a sweep's table is
// from it. The score is 0 when every target holds and grows with the square of each miss, each
// measured on its own scale (win rates in shares, seconds and swipes relative to their limit), so
// that no target drowns the others.
//
// {
//   "seeds": 30,                  seeds a candidate is played on (1 to 1000)
//   "evaluations": 300,           candidates tried at most (1 to 100000)
//   "jobs": 0,                    worker processes, 0 for one per core (optional)
//   "levels": [{"from": 1, "to": 3, "win_rate": [1.0, 1.0]}, ...],
//                                 win-rate ranges; level 21 stands for the default record
//   "max_win_rate_step": 0.15,    neighbouring levels up to 20 at most this far apart
//   "max_win_rate_rise": 0.1,     a level's win rate at most this far above the level before
//   "fight": {"max_mean": 45, "max_p95": 90},   seconds from the fight to the result, every level
//   "swipes": {"max_mean": 35, "last_level": 20},
//   "rush": {"level": 1, "seeds": 100},          fighting at once must lose there on every seed
//   "start": {"grade_growth": 2.0, ...},         where the search starts (optional)
//   "fixed": ["grade_growth"]                     parameters kept at their start (optional)
// }
class TuneTargets {
public:
    struct WinRange {
        int From = 1;
        int To = 1;
        double Low = 0.0;
        double High = 1.0;
    };

    int Seeds = 30;
    int Evaluations = 300;
    int Jobs = 0;
    std::vector<WinRange> WinRanges;
    double MaxWinRateStep = 1.0;
    double MaxWinRateRise = 1.0;
    double MaxMeanFight = 0.0;  // 0: no limit
    double MaxP95Fight = 0.0;
    double MaxMeanSwipes = 0.0;
    int SwipesLastLevel = 20;
    int RushLevel = 0;  // 0: no rush check
    int RushSeeds = 0;
    std::vector<double> Start;  // one number per parameter of ConfigShape
    std::vector<bool> Fixed;

    // Nothing, with pError naming the field and the problem, when the text is not a targets file.
    static std::optional<TuneTargets> Parse(const std::string& pText, std::string& pError);

    // How far the table (and the rush runs' wins) are from the targets.
    double Score(const BalanceTable& pTable, int pRushWins) const;
    // One line per target missed, for the tuner's summary.
    std::vector<std::string> Misses(const BalanceTable& pTable, int pRushWins) const;

private:
    template <class Report>
    void Judge(const BalanceTable& pTable, int pRushWins, Report&& pReport) const;
};
