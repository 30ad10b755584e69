#pragma once
#include <ostream>

#include "AppOptions.h"

// Plays each of the levels 1 to LAST_LEVEL with the greedy bot on the seeds 1 to SEEDS, every run
// from a fresh start in memory (nothing of the player's saved data is read or written), and
// prints wins and mean game seconds per level.
class BalanceReport {
public:
    static constexpr int LAST_LEVEL = 25;
    // A level still running after this long counts as lost.
    static constexpr double LEVEL_LIMIT_SECONDS = 300.0;

    struct Outcome {
        bool Win = false;
        double Seconds = 0.0;
    };

    explicit BalanceReport(const AppOptions& pOptions) : mOptions(pOptions) {}
    int Run(std::ostream& pOut);
    // One level from a fresh start.
    static Outcome Play(int pLevel, int pSeed);

private:
    const AppOptions& mOptions;
};
