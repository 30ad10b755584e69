#pragma once
#include <ostream>
#include <vector>

#include "BalanceRun.h"

// The figures of a balance sweep per level, built from its runs. The runs are sorted by level and
// seed before anything is added up, so the same runs give the same table to the last digit
// whichever process played them and in whatever order they arrived.
class BalanceTable {
public:
    struct Row {
        int Level = 0;
        int Runs = 0;
        int Wins = 0;
        int Losses = 0;
        int Unfinished = 0;
        // Wins among the ended runs: a level that did not end is neither won nor lost.
        double WinRate = 0.0;
        // 95% Wilson score interval of the win rate.
        double WinLow = 0.0;
        double WinHigh = 1.0;
        // Means over the ended runs.
        double MeanSeconds = 0.0;
        double MeanFightSeconds = 0.0;
        // Nearest-rank 95th percentile: a value some run really took, never an interpolation.
        double P95FightSeconds = 0.0;
        double MeanSwipes = 0.0;
        double MeanFriendPoints = 0.0;
        double MeanEnemyPoints = 0.0;
    };

    explicit BalanceTable(std::vector<BalanceRun> pRuns);

    const std::vector<Row>& Rows() const { return mRows; }
    int TotalUnfinished() const;
    // Fixed-width text, one header line and one line per level.
    void Print(std::ostream& pOut) const;
    static void PrintHeader(std::ostream& pOut);
    static void PrintRow(std::ostream& pOut, const Row& pRow);
    // The row of one level's runs (all of the same level).
    static Row Summarise(const std::vector<BalanceRun>& pRuns);

private:
    std::vector<Row> mRows;
};
