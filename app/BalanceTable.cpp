/*
 * Turns a list of runs into one row of figures per level and prints the rows as aligned text. The
 * constructor sorts the runs, cuts them into stretches of equal level and hands each stretch to
 * Summarise, which counts, averages and adds the win rate's interval and the fight-time
 * percentile. Printing only reads the finished rows.
 */
#include "BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The two-sided 95% point of the standard normal distribution.
constexpr double Z95 = 1.959963984540054;

// The Wilson interval keeps its bounds inside [0, 1] and stays honest for the small seed counts
// and all-win levels a balance sweep is made of, where the normal approximation collapses.
void WilsonInterval(int pWins, int pTrials, double& pLow, double& pHigh) {
    // No trials say nothing about the rate, so the interval is the whole range; this also avoids
    // dividing by zero. For comparison, 10 wins in 10 trials give about 0.72 to 1.00.
    if (pTrials == 0) {
        pLow = 0.0;
        pHigh = 1.0;
        return;
    }
    const double n = pTrials;
    const double p = pWins / n;
    const double z2 = Z95 * Z95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    pLow = std::max(0.0, centre - half);
    pHigh = std::min(1.0, centre + half);
}

double NearestRank(std::vector<double> pValues, double pShare) {
    if (pValues.empty()) return 0.0;
    std::sort(pValues.begin(), pValues.end());
    // Ranks count from 1: for 10 values and a share of 0.95, 9.5 rounds up to rank 10, the largest
    // value. The clamp keeps a share of 0 on the smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(pShare * static_cast<double>(pValues.size())));
    return pValues[std::clamp<std::size_t>(rank, 1, pValues.size()) - 1];
}

}  // namespace

BalanceTable::Row BalanceTable::Summarise(const std::vector<BalanceRun>& pRuns) {
    Row row;
    double seconds = 0.0, fightSeconds = 0.0, swipes = 0.0, friendPoints = 0.0, enemyPoints = 0.0;
    std::vector<double> fights;
    for (const BalanceRun& run : pRuns) {
        row.Level = run.Level;
        ++row.Runs;
        // An unfinished run counts in Runs but adds nothing to the sums: 6 wins, 3 losses and 1
        // unfinished give a win rate of 6/9, not 6/10.
        if (!run.Ended) {
            ++row.Unfinished;
            continue;
        }
        ++(run.Win ? row.Wins : row.Losses);
        seconds += run.Seconds;
        fightSeconds += run.FightSeconds;
        fights.push_back(run.FightSeconds);
        swipes += run.Swipes;
        friendPoints += run.FriendPoints;
        enemyPoints += run.EnemyPoints;
    }
    const int ended = row.Wins + row.Losses;
    // When no run ended, the rate and the means keep their zeros and the interval spans 0 to 1.
    if (ended > 0) {
        row.WinRate = static_cast<double>(row.Wins) / ended;
        row.MeanSeconds = seconds / ended;
        row.MeanFightSeconds = fightSeconds / ended;
        row.P95FightSeconds = NearestRank(fights, 0.95);
        row.MeanSwipes = swipes / ended;
        row.MeanFriendPoints = friendPoints / ended;
        row.MeanEnemyPoints = enemyPoints / ended;
    }
    WilsonInterval(row.Wins, ended, row.WinLow, row.WinHigh);
    return row;
}

BalanceTable::BalanceTable(std::vector<BalanceRun> pRuns) {
    std::sort(pRuns.begin(), pRuns.end(), [](const BalanceRun& a, const BalanceRun& b) {
        return a.Level != b.Level ? a.Level < b.Level : a.Seed < b.Seed;
    });
    // Each stretch holds at least its first run, so the loop always moves on. A level without runs
    // gets no row.
    for (auto first = pRuns.begin(); first != pRuns.end();) {
        auto last = std::find_if(first, pRuns.end(), [&](const BalanceRun& r) { return r.Level != first->Level; });
        mRows.push_back(Summarise(std::vector<BalanceRun>(first, last)));
        first = last;
    }
}

int BalanceTable::TotalUnfinished() const {
    int total = 0;
    for (const Row& row : mRows) total += row.Unfinished;
    return total;
}

void BalanceTable::PrintHeader(std::ostream& pOut) {
    pOut << "level  runs  wins  losses  unfinished  win_rate  ci95_low  ci95_high  mean_seconds  mean_fight"
            "  p95_fight  mean_swipes  friend_points  enemy_points\n";
}

void BalanceTable::PrintRow(std::ostream& pOut, const Row& pRow) {
    char line[240];
    // The column widths match the names in PrintHeader, counting the percent sign: %7.1f%% fills
    // the eight characters of win_rate.
    std::snprintf(line, sizeof line,
                  "%5d  %4d  %4d  %6d  %10d  %7.1f%%  %7.1f%%  %8.1f%%  %12.1f  %10.1f  %9.1f  %11.1f  %13.1f  %12.1f\n",
                  pRow.Level, pRow.Runs, pRow.Wins, pRow.Losses, pRow.Unfinished, 100.0 * pRow.WinRate,
                  100.0 * pRow.WinLow, 100.0 * pRow.WinHigh, pRow.MeanSeconds, pRow.MeanFightSeconds,
                  pRow.P95FightSeconds, pRow.MeanSwipes, pRow.MeanFriendPoints, pRow.MeanEnemyPoints);
    pOut << line;
}

void BalanceTable::Print(std::ostream& pOut) const {
    PrintHeader(pOut);
    for (const Row& row : mRows) PrintRow(pOut, row);
}
