#pragma once
#include <functional>
#include <memory>

#include "AppOptions.h"
#include "LevelWatcher.h"

class Bot;
class Script;

// Runs the game without a window: fixed frames of 1/60 s as fast as the CPU allows, driven by a
// script, a bot or nothing. Prints one JSON line per ended level on standard output.
class HeadlessRunner {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    // How long a script line waits for the game to be ready for it.
    static constexpr double READY_WAIT_SECONDS = 30.0;
    // How long a click or a typed text waits for its element to be shown.
    static constexpr double TARGET_WAIT_SECONDS = 5.0;

    explicit HeadlessRunner(const AppOptions& pOptions) : mOptions(pOptions) {}
    int Run();

private:
    // One frame, then the watcher; false once the run must stop.
    bool Step();
    // Frames until pDone holds (true) or pSeconds of game time pass or the run stops (false).
    bool RunUntil(const std::function<bool()>& pDone, double pSeconds);
    void RunScript(const Script& pScript);
    bool Stopping() const;

    const AppOptions& mOptions;
    LevelWatcher mWatcher;
    bool mStop = false;
};
