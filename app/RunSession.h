#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LevelWatcher.h"
#include "Replay.h"
#include "RunSetup.h"
#include "Script.h"

class Bot;

// One run of the game as both runners play it, by its set-up: who plays (a script, else a bot,
// else nobody), the level watcher that prints each ended level, the level count and the rule for when the run
// stops. The runner owns the frames: it hands Play a function that makes one frame (its own input,
// drawing and pacing around a call to Step), so the window and the headless run can never
// disagree on when a run ends.
class RunSession {
public:
    // How long a script line waits for the game to be ready for it.
    static constexpr double READY_WAIT_SECONDS = 30.0;
    // How long a click or a typed text waits for its element to be shown.
    static constexpr double TARGET_WAIT_SECONDS = 5.0;

    // One frame of the runner; false once the run must stop.
    using Frame = std::function<bool()>;

    // pSetup outlives the session; a replay's set-up plays who played in the recording.
    explicit RunSession(const RunSetup& pSetup);
    ~RunSession();

    // Reads the set-up's script or makes its bot; false with a one-line pError when the script
    // is bad.
    bool Prepare(std::string& pError);
    // Loads the first scene and plays until the run stops, one pFrame at a time.
    void Play(const Frame& pFrame);
    // The same turned inside out, for a loop that is not ours (a browser's animation frames):
    // Start, then Tick once per callback until it returns false, then Finish.
    void Start(const Frame& pFrame);
    // The script's lines due before the next frame, then that one frame; false once the run is
    // over (no frame was made then).
    bool Tick();
    void Finish();

    // One frame of pDelta seconds, then the watcher and the bot's move; false once the run must
    // stop (and then no frame is made).
    bool Step(float pDelta);
    bool Stopping() const;
    // Ends the run after the current frame (the window was closed, the frame count reached).
    void Stop() { mStop = true; }
    // 0, the code a quit asked for, or EXIT_UNFINISHED when the game-time limit came in the
    // middle of a level.
    int ExitCode() const;
    static constexpr int EXIT_UNFINISHED = 3;

    // A script or a bot plays (no person does).
    bool Autoplay() const { return mScript.has_value() || mBot != nullptr; }

    // The run so far as a replay: how it started, then every frame's step and the player's input
    // before it. The player's input is added to PendingInput as it happens.
    const Replay& Recording() const { return mRecording; }
    std::vector<Replay::Event>* PendingInput() { return &mPending; }

private:
    // What a script line waits for before it acts: pDone to hold (then Then(true)), or pSeconds
    // of game time to pass or the frames to stop (then Then(pDone())).
    struct Wait {
        std::function<bool()> Done;
        double End = 0.0;
        // Game time stands still while the game is away or paused; those frames count their real
        // time, so that a wait of a script that left or paused the game still ends.
        double Away = 0.0;
        std::function<void(bool)> Then;
    };
    void Await(std::function<bool()> pDone, double pSeconds, std::function<void(bool)> pThen = {});
    void EndWait(bool pDone);
    // Starts the script's next line: acts at once or sets what it waits for. False when the
    // script is over.
    bool BeginLine();
    // The game-time limit stopped the run while a level was in play: says so on standard error.
    void ReportUnfinished();
    // Says on standard error that the level in play did not end within pLimit, and marks the run
    // unfinished; false when no level is in play.
    bool ReportUnfinished(const std::string& pLimit);
    void StartRecording();

    const RunSetup& mSetup;
    Frame mFrame;
    std::optional<Script> mScript;
    std::optional<Wait> mWait;
    size_t mNextLine = 0;
    bool mScriptOver = false;
    std::unique_ptr<Bot> mBot;
    LevelWatcher mWatcher;
    bool mStop = false;
    bool mUnfinished = false;
    Replay mRecording;
    std::vector<Replay::Event> mPending;
};
