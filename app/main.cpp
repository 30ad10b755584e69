#include <filesystem>
#include <iostream>
#include <sstream>

#include "AppOptions.h"
#include "BalanceReport.h"
#include "FrameLoop.h"
#include "HeadlessRunner.h"
#include "ReplayPlayback.h"
#include "Script.h"
#include "Startup.h"
#include "engine/core/PrintableText.h"
#ifdef GL_HAVE_TUNER
#include "Tuner.h"
#endif
#ifdef GL_HAVE_RENDER
#include "WindowRunner.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPlatform.h"
#endif

namespace {

// A start that fails is the run's exit code.
template <class Run>
int WithEngine(const AppOptions& pOptions, Run&& pRun) {
    if (const int failed = StartEngine(pOptions)) return failed;
    const int code = pRun();
    const int stopped = StopEngine();
    return code != 0 ? code : stopped;
}

// A script plays from its lines, as a replay holds them. False after the one-line reason.
bool ReadScript(AppOptions& pOptions) {
    if (pOptions.ScriptFile.empty() || pOptions.BalanceSeeds > 0) return true;
    Script script;
    std::string error, source;
    if (!Script::Load(pOptions.ScriptFile, script, error, &source)) {
        std::cerr << "gridlegion: " << eng::PrintableText(pOptions.ScriptFile, 512) << ": " << error << "\n";
        return false;
    }
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) pOptions.Setup.ScriptLines.push_back(line);
    // An empty file is still a script: it ends the run on the main panel.
    if (pOptions.Setup.ScriptLines.empty()) pOptions.Setup.ScriptLines.push_back("");
    return true;
}

int PlayReplay(AppOptions& pOptions) {
    Replay replay;
    std::string error;
    if (!ReplayPlayback::Prepare(pOptions, replay, error)) {
        std::cerr << "gridlegion: " << eng::PrintableText(error, 1024) << "\n";
        return 2;
    }
    const int code = WithEngine(pOptions, [&] { return HeadlessRunner(pOptions, &replay).Run(); });
    std::error_code ignored;
    std::filesystem::remove_all(pOptions.DataDir, ignored);
    return code;
}

#ifdef GL_HAVE_RENDER
int PlayInWindow(const AppOptions& pOptions) {
    if (const int failed = StartEngine(pOptions)) return failed;
    auto* runner = new WindowRunner(pOptions);
    if (const int failed = runner->Start()) {
        delete runner;
        StopEngine();
        return failed;
    }
    return FrameLoop::Run([runner] { return runner->Frame(); },
                          [runner] {
                              const int code = runner->Finish();
                              delete runner;
                              StopEngine();
                              return code;
                          });
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    platform::WebPlatform::Install();
#endif
    // The window's frames may come after main has returned (a browser calls them): the options
    // they read live on past it.
    static AppOptions options;
    if (auto code = ParseAppOptions(argc, argv, options)) return *code;
    // Merging shard files plays nothing: no engine, no saved data.
    if (!options.BalanceMergeFiles.empty()) return BalanceReport::Merge(options, std::cout);
#ifdef GL_HAVE_TUNER
    if (!options.TuneFile.empty()) {
        options.Headless = true;
        return WithEngine(options, [&] { return Tuner(options).Run(std::cout); });
    }
#endif
    // A replay plays headless whatever else was asked.
    if (!options.ReplayFile.empty()) return PlayReplay(options);
    if (!ReadScript(options)) return 2;
#ifdef GL_HAVE_RENDER
    if (!options.Headless && options.BalanceSeeds == 0) {
        const std::string why = WindowRunner::ProbeDisplay();
        if (!why.empty()) {
            std::cerr << "gridlegion: no display to open a window on (" << eng::PrintableText(why, 512)
                      << "); to play without one, try: gridlegion --headless --bot greedy\n";
            return 1;
        }
        options.Setup.Window = true;
        return PlayInWindow(options);
    }
#endif
    options.Headless = true;
    return WithEngine(options, [&] { return HeadlessRunner(options).Run(); });
}
