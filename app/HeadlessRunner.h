#pragma once
#include "AppOptions.h"

// Runs the game without a window: fixed frames of 1/60 s until the game quits or the time limit.
class HeadlessRunner {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    explicit HeadlessRunner(const AppOptions& pOptions) : mOptions(pOptions) {}
    int Run();

private:
    const AppOptions& mOptions;
};
