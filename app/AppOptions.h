#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BuildIdentity.h"
#include "RunSetup.h"

// Everything the command line can set.
struct AppOptions {
    // --build-id overrides the identifier made at build time.
    AppOptions() { Setup.BuildId = BuildIdentifier(); }

    bool Headless = false;
    bool Debug = false;    // QA's debug panel, whatever the shipped data says
    bool Verbose = false;  // -v: the engine's info lines on standard error too
    bool Quiet = false;    // -q: only errors there
    std::string DataDir;
    // Where replays and the event log go; empty: the data folder (always so with --data-dir).
    std::string StateDir;
    std::string StateFolder() const { return StateDir.empty() ? DataDir : StateDir; }
    std::string AssetsDir;
    std::string LogFile;
    RunSetup Setup;
    // Automation and platform options (see --help).
    std::string ScriptFile;      // read into Setup.ScriptLines before the run
    std::string ReplayFile;      // --replay FILE: play a recorded session back headless
    int BalanceSeeds = 0;        // --balance SEEDS
    int Jobs = 0;                // balance worker processes; 0: one per core
    int ShardIndex = 0;          // --shard I/N: play only shard I of N and print its runs
    int ShardCount = 0;
    std::vector<std::string> BalanceMergeFiles;  // --balance-merge FILE...
    std::string BalanceReportFile;               // --balance-report FILE.html
    std::string TuneFile;                        // --tune TARGETS.json
    std::string TuneOut;                         // --tune-out DIR
    std::string TuneShards;                      // --tune-shards COMMAND: a candidate's sweep elsewhere
    // Window options.
    int WindowWidth = 540;
    int WindowHeight = 960;
    // The size came from --window: it is kept, even where it does not fit the screen.
    bool WindowGiven = false;
    std::string Screenshot;
    int Frames = 0;
    bool Fullscreen = false;
};

// Parses argv. Returns an exit code when the program should stop at once (0 after --help or
// --version, 2 after a bad option or value, 1 when the default data assets are missing, with a
// one-line message), or nothing to run on.
std::optional<int> ParseAppOptions(int pArgc, char** pArgv, AppOptions& pOut);
