/*
 * Plays a recording back through a RunSession. Prepare rewrites the options, so it has to run
 * before StartEngine reads them; RestorePreferences then fills the store before play begins. Each
 * Frame call applies the input due and passes the recorded delta to RunSession::Step, with mRun
 * and mDoneInRun keeping the place in the recording between calls.
 */
#include "ReplayPlayback.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "GameDriver.h"
#include "RunSession.h"
#include "TempFolder.h"
#include "engine/core/Preferences.h"
#include "engine/core/PrintableText.h"

bool ReplayPlayback::Prepare(AppOptions& pOptions, Replay& pOut, std::string& pError) {
    if (!Replay::Load(pOptions.ReplayFile, pOut, pError)) {
        pError = eng::PrintableText(pOptions.ReplayFile, 512) + ": " + pError;
        return false;
    }
    pOptions.Headless = true;
    pOptions.Setup = pOut.Setup;
    // A fresh private folder: the playback must neither read nor touch anyone's saved data.
    const std::filesystem::path tmp = TempFolder();
    std::string scratch = (tmp / "gridlegion-replay-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in this buffer, so afterwards scratch
    // holds the real folder's path.
    if (::mkdtemp(scratch.data()) == nullptr) {
        pError = "cannot make a scratch data folder in " + eng::PrintableText(tmp.string(), 512);
        return false;
    }
    pOptions.DataDir = scratch;
    // With an empty StateDir, StartEngine skips StateFolder::AdoptFrom, so nothing is moved into
    // or out of a state folder.
    pOptions.StateDir.clear();
    return true;
}

ReplayPlayback::ReplayPlayback(const Replay& pReplay, RunSession& pSession) : mReplay(pReplay), mSession(pSession) {
    mInput.SetRecording(mSession.PendingInput());
}

void ReplayPlayback::RestorePreferences() const {
    // Cleared first, so that a key the recording lacks is also missing in the playback.
    eng::Preferences::DeleteAll();
    for (const Replay::Pref& p : mReplay.Prefs) {
        switch (p.Kind) {
            case eng::Preferences::Kind::Int: eng::Preferences::SetInt(p.Key, std::atoi(p.Value.c_str())); break;
            case eng::Preferences::Kind::Float:
                eng::Preferences::SetFloat(p.Key, std::strtof(p.Value.c_str(), nullptr));
                break;
            default: eng::Preferences::SetString(p.Key, p.Value); break;
        }
    }
}

bool ReplayPlayback::ApplyInput(const std::vector<Replay::Event>& pEvents) {
    for (const Replay::Event& e : pEvents) {
        if (e.What == Replay::Event::Kind::Dump)
            std::cout << GameDriver::Dump().dump() << std::endl;
        else if (!mInput.Apply(e))
            return false;
    }
    return true;
}

bool ReplayPlayback::Frame() {
    if (mRun >= mReplay.Runs.size()) {
        mSession.Stop();
        return false;
    }
    const Replay::Run& run = mReplay.Runs[mRun];
    // A run is Count frames of the same delta, and its events come before the first of them. With
    // Count 3 the events are applied at mDoneInRun 0, then three calls step the session, and the
    // third moves on to the next run.
    if (mDoneInRun == 0 && !ApplyInput(run.Events)) {
        mSession.Stop();
        return false;
    }
    if (++mDoneInRun >= run.Count) {
        ++mRun;
        mDoneInRun = 0;
    }
    return mSession.Step(run.Delta);
}
