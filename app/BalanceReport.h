#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "BalanceRun.h"
#include "Bot.h"

// The balance sweep: each of the levels 1 to LAST_LEVEL played with the greedy bot on the seeds
// 1 to SEEDS, every run from a fresh start in memory (nothing of the player's saved data is read
// or written). The runs are played here, or split over worker processes (--jobs), or only one
// shard of them is played and written as JSON lines for a later merge (--shard I/N).
class BalanceReport {
public:
    static constexpr int LAST_LEVEL = 25;

    explicit BalanceReport(const AppOptions& pOptions) : mOptions(pOptions) {}
    int Run(std::ostream& pOut);
    // Builds the table (and the page, when asked) from shard files; needs no engine.
    static int Merge(const AppOptions& pOptions, std::ostream& pOut);

    // The runs of shard pIndex (1-based) of pCount, in the order they are played: every
    // pCount-th (level, seed) pair, so that each shard gets its share of the long late levels.
    static std::vector<std::pair<int, int>> ShardRuns(int pSeeds, int pIndex, int pCount);

    // The sweep's runs, played in worker processes on the options' assets, seeds and jobs, for
    // a caller that judges them itself (the tuner). False after a line on stderr.
    static bool PlayRuns(const AppOptions& pOptions, std::vector<BalanceRun>& pRuns);
    // The runs a command prints as shard lines (the sweep's shards spread over machines), which
    // must be every level on every seed of pSeeds. False after a line on stderr.
    static bool CollectRuns(const std::vector<std::string>& pArgv, int pSeeds, std::vector<BalanceRun>& pRuns);
    // Level pLevel on the seeds 1 to pSeeds, played here by a fresh bot of pMakeBot's each, with
    // the game configuration this process has loaded.
    static std::vector<BalanceRun> PlayHere(int pLevel, int pSeeds,
                                            const std::function<std::unique_ptr<Bot>()>& pMakeBot);

private:
    int Sweep(std::ostream& pOut, const std::string& pScratch);
    int RunSerial(std::ostream& pOut, std::vector<BalanceRun>& pRuns);
    int RunShard(std::ostream& pOut);
    int RunWorkers(std::vector<BalanceRun>& pRuns, const std::string& pScratch);
    static int Finish(const AppOptions& pOptions, std::vector<BalanceRun> pRuns, std::ostream& pOut, bool pPrinted);

    const AppOptions& mOptions;
};
