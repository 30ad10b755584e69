#include "HeadlessRunner.h"

#include <iostream>
#include <string>

#include "BalanceReport.h"
#include "ReplayFiles.h"
#include "ReplayPlayback.h"
#include "RunSession.h"
#include "StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Presentation.h"

namespace {

// A run whose level did not end leaves its replay beside the log (or with the saved data), so the
// hang travels as one file and plays again with --replay.
void KeepHangReplay(const RunSession& pSession, const AppOptions& pOptions) {
    std::string error, path;
    if (!pOptions.LogFile.empty()) {
        path = pOptions.LogFile + ".replay";
        if (!pSession.Recording().Save(path, error)) path.clear();
    } else {
        path = ReplayFiles::SaveSession(pSession.Recording(), pOptions.StateFolder(), error);
    }
    // Standard error keeps its one line about the level; where the replay went is in the log.
    if (path.empty())
        std::cerr << "gridlegion: cannot keep the replay of this run: " << eng::PrintableText(error, 1024) << "\n";
    else
        eng::Log::Info("The replay of this run is " + path);
}

}  // namespace

int HeadlessRunner::Run() {
    // No window and no speaker: what only serves them is skipped; the game runs the same. A session
    // recorded in a window plays back with it, though: the rubble it threw changed the order of
    // Bullet's work, and the floats of the rest of its play with it.
    eng::Presentation::SetShown(mOptions.Setup.Window);
    if (mOptions.BalanceSeeds > 0) return BalanceReport(mOptions).Run(std::cout);

    RunSession session(mOptions.Setup);
    std::string error;
    if (!session.Prepare(error)) {
        std::cerr << "gridlegion: " << eng::PrintableText(error, 1024) << "\n";
        return 2;
    }
    StopSignals::Catch();
    // A stop asked for by a signal ends the run between two frames, never inside one.
    auto stopAsked = [&session] {
        if (StopSignals::Caught() == 0) return false;
        session.Stop();
        return true;
    };
    if (mReplay) {
        ReplayPlayback playback(*mReplay, session);
        playback.RestorePreferences();
        session.Play([&] { return !stopAsked() && playback.Frame(); });
    } else {
        session.Play([&] { return !stopAsked() && session.Step(FRAME_SECONDS); });
    }
    if (const int signal = StopSignals::Caught()) {
        eng::Log::Info("Stopped by signal " + std::to_string(signal) + "; shutting down");
        return StopSignals::ExitStatus(signal);
    }
    const int code = session.ExitCode();
    if (code == RunSession::EXIT_UNFINISHED && !mReplay) KeepHangReplay(session, mOptions);
    return code;
}
