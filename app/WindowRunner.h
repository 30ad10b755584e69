#pragma once
#include <cstddef>
#include <string>

#include "AppOptions.h"

// Runs the game in a window: real-time frames (a long stall is clamped), the scene and the canvas
// drawn every frame, SDL input fed to the engine. With --frames N the frames are fixed at 1/60 s of
// game time (as headless), and after N of them the picture is written (--screenshot) and the run
// ends, printing the frame-time figures.
class WindowRunner {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;
    static constexpr size_t STATS_WINDOW = 600;

    // Empty when a window can be opened here, else the reason (one line).
    static std::string ProbeDisplay();

    explicit WindowRunner(const AppOptions& pOptions) : mOptions(pOptions) {}
    int Run();

private:
    const AppOptions& mOptions;
};
