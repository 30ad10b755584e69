/*
 * Plays the bot on levels 1 to LAST_LEVEL over a number of seeds, sums the runs up in a table and,
 * when asked, writes the HTML report. A sweep takes one of three paths: one shard printed as JSON
 * lines, all runs in this process, or several worker processes. The workers are this same program
 * started in shard mode, so what a shard prints is what the parent parses back into runs. Merging
 * does the same from files of such lines and plays nothing. Playing happens inside a scratch data
 * folder that is removed afterwards, and the loops of a sweep look for a caught stop signal after
 * each run.
 */
#include "BalanceReport.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "BalanceHtml.h"
#include "BalanceTable.h"
#include "ChildProcesses.h"
#include "StopSignals.h"
#include "TempFolder.h"
#include "engine/core/InputFile.h"
#include "engine/core/Preferences.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

namespace {

// Sends the runs' analytics and ad bookkeeping somewhere of their own for as long as it lives.
class ScratchDataDirectory {
public:
    // The present folders are read in the initialiser list, before the body changes them, and the
    // preferences are closed before the switch. The process id in the name keeps sweeps running
    // side by side apart; two of these objects alive at once in one process would share the
    // folder, so they must not overlap.
    ScratchDataDirectory() : mKept(eng::Device::DataDirectory()), mKeptState(eng::Device::StateDirectory()) {
        eng::Preferences::Close();
        mPath = TempFolder() / ("gridlegion-balance-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(mPath, ignored);
        eng::Device::SetDataDirectory(mPath.string());
        eng::Device::SetStateDirectory({});
    }
    // The order matters: the runtime and the preferences in memory are reset while the scratch
    // folder is still set, so that what the runs left behind is not carried over to the real data.
    // The folder itself goes last, and a failure to remove it is ignored, as a destructor must not
    // throw.
    ~ScratchDataDirectory() {
        eng::Runtime::Reset();
        eng::Preferences::ResetMemory();
        eng::Device::SetDataDirectory(mKept);
        // If both folders were the same, the state folder is put back as empty, the form the
        // constructor uses too, instead of as a path of its own.
        eng::Device::SetStateDirectory(mKeptState == mKept ? std::string() : mKeptState);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string Path() const { return mPath.string(); }

private:
    std::string mKept;
    std::string mKeptState;
    std::filesystem::path mPath;
};

int WorkerCount(const AppOptions& pOptions) {
    if (pOptions.Jobs > 0) return pOptions.Jobs;
    // The library may answer 0 when it cannot tell the number of cores; the result is at least 1
    // either way.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// What a worker needs to play its runs as this process would.
std::vector<std::string> WorkerArgs(const AppOptions& pOptions, int pIndex, int pCount, const std::string& pData) {
    // The seed count must be the parent's, because the shards are cut from a numbering that
    // depends on it. The shard option also keeps a worker from starting workers of its own, as
    // Sweep looks at it first.
    std::vector<std::string> args = {ChildProcesses::SelfPath(), "--headless",
                                     "--balance", std::to_string(pOptions.BalanceSeeds),
                                     "--shard", std::to_string(pIndex) + "/" + std::to_string(pCount),
                                     "--jobs", "1",
                                     "--data-dir", pData,
                                     "--assets", pOptions.AssetsDir,
                                     "--build-id", pOptions.Setup.BuildId};
    if (!pOptions.Setup.Now.empty()) args.insert(args.end(), {"--now", pOptions.Setup.Now});
    if (!pOptions.Setup.Lang.empty()) args.insert(args.end(), {"--lang", pOptions.Setup.Lang});
    if (pOptions.Setup.Offline) args.push_back("--offline");
    // A negative share is left out, since --ad-fill accepts nothing below 0. std::to_string writes
    // plain decimals, the form the option parser takes.
    if (pOptions.Setup.AdFill >= 0.0) args.insert(args.end(), {"--ad-fill", std::to_string(pOptions.Setup.AdFill)});
    return args;
}

// Adds to pRuns, and stops at the first bad line with the earlier runs already added, so after
// false the list should not be used. Blank lines are skipped but still counted, which keeps the
// reported number equal to the line in the source.
bool ParseRuns(const std::vector<std::string>& pLines, const std::string& pSource, std::vector<BalanceRun>& pRuns) {
    for (std::size_t i = 0; i < pLines.size(); ++i) {
        if (pLines[i].empty()) continue;
        std::string error;
        std::optional<BalanceRun> run = BalanceRun::FromJson(pLines[i], error);
        if (!run) {
            std::cerr << "gridlegion: " << eng::PrintableText(pSource, 512) << ": line " << (i + 1) << ": " << error << "\n";
            return false;
        }
        pRuns.push_back(*run);
    }
    return true;
}

}  // namespace

// Numbers the pairs by level and then seed, and deals them out in turn, so a pair falls in exactly
// one shard and the slow levels are spread out. With 2 seeds and 3 shards, shard 1 gets numbers 0,
// 3, 6 and so on: (1,1), (2,2), (4,1). pCount must be at least 1 and pIndex from 1 to pCount.
std::vector<std::pair<int, int>> BalanceReport::ShardRuns(int pSeeds, int pIndex, int pCount) {
    std::vector<std::pair<int, int>> runs;
    int k = 0;
    for (int level = 1; level <= LAST_LEVEL; ++level)
        for (int seed = 1; seed <= pSeeds; ++seed, ++k)
            if (k % pCount == pIndex - 1) runs.emplace_back(level, seed);
    return runs;
}

int BalanceReport::Run(std::ostream& pOut) {
    // A stop asked by a signal ends the sweep between two runs (the workers are stopped too) and
    // still goes through the scratch folder's removal below.
    StopSignals::Catch();
    ScratchDataDirectory scratch;
    const int code = Sweep(pOut, scratch.Path());
    // After a stop the sweep's own code says nothing useful, so the status that belongs to the
    // signal takes its place.
    return StopSignals::Caught() ? StopSignals::ExitStatus(StopSignals::Caught()) : code;
}

int BalanceReport::Sweep(std::ostream& pOut, const std::string& pScratch) {
    if (mOptions.ShardCount > 0) return RunShard(pOut);
    std::vector<BalanceRun> runs;
    // No more workers than there are runs, or some would start with nothing to play.
    const int workers = std::min(WorkerCount(mOptions), LAST_LEVEL * mOptions.BalanceSeeds);
    if (workers <= 1) {
        RunSerial(pOut, runs);
        // The flag tells Finish that the rows are already on the output, printed level by level.
        return StopSignals::Caught() ? 0 : Finish(mOptions, std::move(runs), pOut, true);
    }
    if (const int code = RunWorkers(runs, pScratch)) return code;
    return Finish(mOptions, std::move(runs), pOut, false);
}

int BalanceReport::RunSerial(std::ostream& pOut, std::vector<BalanceRun>& pRuns) {
    // Each level's row as soon as it is known: a long sweep shows its progress.
    BalanceTable::PrintHeader(pOut);
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        std::vector<BalanceRun> levelRuns;
        for (int seed = 1; seed <= mOptions.BalanceSeeds; ++seed) {
            levelRuns.push_back(BalanceRun::Play(level, seed));
            // Looked at after the run, because a stop may have cut that run short. The whole level
            // is dropped: its row is not printed and its runs are not handed on.
            if (StopSignals::Caught()) return 0;
        }
        BalanceTable::PrintRow(pOut, BalanceTable::Summarise(levelRuns));
        pOut << std::flush;
        pRuns.insert(pRuns.end(), levelRuns.begin(), levelRuns.end());
    }
    return 0;
}

// For one command that plays a whole sweep by its own means and prints shard lines. pRuns must
// come in empty, since whatever it holds is counted with the command's runs.
bool BalanceReport::CollectRuns(const std::vector<std::string>& pArgv, int pSeeds, std::vector<BalanceRun>& pRuns) {
    std::vector<std::string> lines;
    std::string error;
    if (!ChildProcesses::RunAll({pArgv}, lines, error)) {
        std::cerr << "gridlegion: balance: " << eng::PrintableText(error, 512) << "\n";
        return false;
    }
    if (!ParseRuns(lines, "shard command", pRuns)) return false;
    std::map<std::pair<int, int>, int> seen;
    for (const BalanceRun& run : pRuns) ++seen[{run.Level, run.Seed}];
    // A pair given twice makes pRuns longer than the map. The size tests stand first, so with at
    // least one seed begin() and rbegin() are not read from an empty map.
    const bool whole = static_cast<int>(seen.size()) == LAST_LEVEL * pSeeds &&
                       seen.size() == pRuns.size() && seen.begin()->first == std::make_pair(1, 1) &&
                       seen.rbegin()->first == std::make_pair(LAST_LEVEL, pSeeds);
    if (!whole) {
        std::cerr << "gridlegion: balance: the shard command gave " << pRuns.size() << " runs, not levels 1 to "
                  << LAST_LEVEL << " on seeds 1 to " << pSeeds << " once each\n";
        return false;
    }
    return true;
}

std::vector<BalanceRun> BalanceReport::PlayHere(int pLevel, int pSeeds,
                                                const std::function<std::unique_ptr<Bot>()>& pMakeBot) {
    ScratchDataDirectory scratch;
    std::vector<BalanceRun> runs;
    // Each seed gets a new bot, so nothing a bot remembers passes from one run to the next; the
    // factory must not return null.
    for (int seed = 1; seed <= pSeeds; ++seed) runs.push_back(BalanceRun::Play(pLevel, seed, *pMakeBot()));
    return runs;
}

// Goes straight to the workers, so even a single job is played in a child process, and the shard
// options are not looked at.
bool BalanceReport::PlayRuns(const AppOptions& pOptions, std::vector<BalanceRun>& pRuns) {
    ScratchDataDirectory scratch;
    return BalanceReport(pOptions).RunWorkers(pRuns, scratch.Path()) == 0;
}

int BalanceReport::RunShard(std::ostream& pOut) {
    for (const auto& [level, seed] : ShardRuns(mOptions.BalanceSeeds, mOptions.ShardIndex, mOptions.ShardCount)) {
        const BalanceRun run = BalanceRun::Play(level, seed);
        // A run cut short by a stop is no result.
        if (StopSignals::Caught()) return 0;
        // dump() without an indent keeps a run on one line, as ParseRuns expects. std::endl
        // flushes each line, so finished runs are passed on even if this process dies later.
        pOut << run.ToJson().dump() << std::endl;
    }
    return 0;
}

int BalanceReport::RunWorkers(std::vector<BalanceRun>& pRuns, const std::string& pScratch) {
    // Worked out again here because PlayRuns calls this without going through Sweep.
    const int workers = std::min(WorkerCount(mOptions), LAST_LEVEL * mOptions.BalanceSeeds);
    std::vector<std::vector<std::string>> argvs;
    // Shards are numbered from 1. Each worker gets a data folder of its own, so they do not write
    // into each other's files.
    for (int i = 1; i <= workers; ++i)
        argvs.push_back(WorkerArgs(mOptions, i, workers, pScratch + "/worker-" + std::to_string(i)));
    std::vector<std::string> lines;
    std::string error;
    // The workers' own scratch folders go inside this one: a worker that dies without its shutdown
    // leaves nothing outside what this process removes.
    if (!ChildProcesses::RunAll(argvs, lines, error, [] { return StopSignals::Caught() != 0; },
                                {"TMPDIR=" + pScratch})) {
        if (StopSignals::Caught()) return 0;
        std::cerr << "gridlegion: balance: " << eng::PrintableText(error, 1024) << "\n";
        return 1;
    }
    return ParseRuns(lines, "balance worker", pRuns) ? 0 : 1;
}

// A report that cannot be written makes the exit code 1, though the table has been printed by
// then.
int BalanceReport::Finish(const AppOptions& pOptions, std::vector<BalanceRun> pRuns, std::ostream& pOut,
                          bool pPrinted) {
    const BalanceTable table(std::move(pRuns));
    if (!pPrinted) table.Print(pOut);
    if (!pOptions.BalanceReportFile.empty()) {
        std::string error;
        if (!BalanceHtml::Write(table, pOptions.BalanceReportFile, error)) {
            std::cerr << "gridlegion: " << eng::PrintableText(pOptions.BalanceReportFile, 512) << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

int BalanceReport::Merge(const AppOptions& pOptions, std::ostream& pOut) {
    std::vector<BalanceRun> runs;
    for (const std::string& file : pOptions.BalanceMergeFiles) {
        std::string why;
        const std::optional<std::string> text = eng::InputFile::Read(file, why);
        if (!text) {
            std::cerr << "gridlegion: " << eng::PrintableText(file, 512) << ": " << why << "\n";
            return 2;
        }
        std::vector<std::string> lines;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!ParseRuns(lines, file, runs)) return 2;
    }
    // The same run in two files (a shard re-run after a lost machine) counts once; two different
    // results for one run mean the files come from different builds or assets.
    std::map<std::pair<int, int>, BalanceRun> unique;
    // emplace keeps the first result for a pair and reports the second as not fresh; the two are
    // then compared by their JSON form.
    for (const BalanceRun& run : runs) {
        auto [it, fresh] = unique.emplace(std::make_pair(run.Level, run.Seed), run);
        if (!fresh && it->second.ToJson() != run.ToJson()) {
            std::cerr << "gridlegion: balance merge: level " << run.Level << " seed " << run.Seed
                      << " has two different results\n";
            return 2;
        }
    }
    // Rebuilt from the map, so the runs are in order of level and seed whatever order the files
    // were given in.
    runs.clear();
    for (const auto& [key, run] : unique) runs.push_back(run);
    // Files that are empty or hold just blank lines parse without an error and end up here.
    if (runs.empty()) {
        std::cerr << "gridlegion: balance merge: no runs in the files given\n";
        return 2;
    }
    return Finish(pOptions, std::move(runs), pOut, false);
}
