#pragma once
#include <string>

#include "AppOptions.h"
#include "PlayerInput.h"
#include "Replay.h"

class RunSession;

// Plays a recorded session back headless: the recording's seed, clock, device and saved
// preferences, then each frame's recorded step with the input that came before it. The player's
// own saved data is never touched: the run keeps its data in a scratch folder.
class ReplayPlayback {
public:
    // Loads pOptions.ReplayFile into pOut and plays by its set-up in place of the options'; false
    // with a one-line pError when the file is not a replay.
    static bool Prepare(AppOptions& pOptions, Replay& pOut, std::string& pError);

    ReplayPlayback(const Replay& pReplay, RunSession& pSession);
    // The recorded preferences in place of whatever the store holds; before the session plays.
    void RestorePreferences() const;
    // The next recorded frame with the input before it; false once the recording is over or its
    // input quit the game.
    bool Frame();

private:
    // False when the input quit the game.
    bool ApplyInput(const std::vector<Replay::Event>& pEvents);

    const Replay& mReplay;
    RunSession& mSession;
    PlayerInput mInput;
    std::size_t mRun = 0;
    long long mDoneInRun = 0;
};
