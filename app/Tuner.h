#pragma once
#include <ostream>

#include "AppOptions.h"

// Searches the game configuration's shape (see ConfigShape) for the curve a designer asked for in
// a targets file (see TuneTargets), with a derivative-free optimiser and the balance sweep as its
// judge, played in worker processes. Every candidate is played on the same seeds, so a search
// repeats exactly. It writes into the output folder:
//   GameConfig.json   the best configuration found, laid out as the shipped asset
//   shape.json        its parameters and score
//   balance.html      the balance report of its sweep
// and prints a line per candidate, then the best one's table and the targets it still misses.
class Tuner {
public:
    explicit Tuner(const AppOptions& pOptions) : mOptions(pOptions) {}
    // The exit status: 0 done, 1 a sweep or an output file failed, 2 a bad targets file.
    int Run(std::ostream& pOut);

private:
    const AppOptions& mOptions;
};
