#pragma once
#include "AppOptions.h"

struct Replay;

// Runs the game without a window: fixed frames of 1/60 s as fast as the CPU allows, driven by a
// script, a bot or nothing, or the frames and input of a recorded session (whose set-up is then
// the options'). Prints one JSON line per ended level on standard output.
class HeadlessRunner {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

    explicit HeadlessRunner(const AppOptions& pOptions, const Replay* pReplay = nullptr)
        : mOptions(pOptions), mReplay(pReplay) {}
    int Run();

private:
    const AppOptions& mOptions;
    const Replay* mReplay;
};
