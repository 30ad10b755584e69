/*
 * Turns the command line into one run and its exit code. Merging and replays are settled first,
 * then a window is tried, and headless play takes what remains. Runs that play go through
 * WithEngine, which brackets them with engine start and stop.
 */
#include <filesystem>
#include <iostream>

#include "AppOptions.h"
#include "BalanceReport.h"
#include "HeadlessRunner.h"
#include "ReplayPlayback.h"
#include "Startup.h"
#ifdef GL_HAVE_RENDER
#include "WindowRunner.h"
#endif

namespace {

// A start that fails is the run's exit code.
template <class Run>
int WithEngine(const AppOptions& pOptions, Run&& pRun) {
    if (const int failed = StartEngine(pOptions)) return failed;
    // Runners are temporaries inside pRun, so they are destroyed before the engine stops.
    const int code = pRun();
    StopEngine();
    return code;
}

int PlayReplay(AppOptions& pOptions) {
    Replay replay;
    std::string error;
    if (!ReplayPlayback::Prepare(pOptions, replay, error)) {
        std::cerr << "gridlegion: " << error << "\n";
        return 2;
    }
    const int code = WithEngine(pOptions, [&] { return HeadlessRunner(pOptions, &replay).Run(); });
    // Everything under DataDir is deleted even after a failed run; the error code overload keeps a
    // failed removal from throwing or changing the result.
    std::error_code ignored;
    std::filesystem::remove_all(pOptions.DataDir, ignored);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    // Tests for presence, not value: a code of 0 ends the program too.
    if (auto code = ParseAppOptions(argc, argv, options)) return *code;
    // Merging shard files plays nothing: no engine, no saved data.
    if (!options.BalanceMergeFiles.empty()) return BalanceReport::Merge(options, std::cout);
    // A replay plays headless whatever else was asked.
    if (!options.ReplayFile.empty()) return PlayReplay(options);
#ifdef GL_HAVE_RENDER
    if (!options.Headless && options.BalanceSeeds == 0) {
        const std::string why = WindowRunner::ProbeDisplay();
        if (!why.empty()) {
            std::cerr << "gridlegion: no display to open a window on (" << why
                      << "); to play without one, try: gridlegion --headless --bot greedy\n";
            return 1;
        }
        return WithEngine(options, [&] { return WindowRunner(options).Run(); });
    }
#endif
    // Balance seeds also lead here without --headless.
    options.Headless = true;
    return WithEngine(options, [&] { return HeadlessRunner(options).Run(); });
}
