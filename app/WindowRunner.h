#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "AppOptions.h"

class RunSession;

// Runs the game in a window: real-time frames (a long stall is clamped), the scene and the canvas
// drawn every frame, SDL input fed to the engine. With --frames N the frames are fixed at 1/60 s of
// game time (as headless), and after N of them the picture is written (--screenshot) and the run
// ends, printing the frame-time figures. Otherwise swaps wait for the display (vsync). F11 and
// Alt+Enter switch full screen. While the window is away (minimised, no focus) the game rests.
class WindowRunner {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;
    static constexpr size_t STATS_WINDOW = 600;
    // Frames a second while the game rests in the background (lost focus, minimised).
    static constexpr int BACKGROUND_FRAME_RATE = 20;

    // Empty when a window can be opened here, else the reason (one line).
    static std::string ProbeDisplay();

    explicit WindowRunner(const AppOptions& pOptions);
    ~WindowRunner();
    // Start, then Frame until it returns false, then Finish; FrameLoop calls them.
    // Start: 0 when the window is open and the run begun, else the exit status.
    int Start();
    // Input, one session step, drawing and pacing; false once the run must stop.
    bool Frame();
    // The replay kept and the figures printed: the run's exit status.
    int Finish();

private:
    struct Devices;  // the window, the renderer and what draws over the scene

    // Opens the window, the renderer and the audio device; false after the one-line reason.
    bool Open();
    void Close();
    bool Step();
    // Input since the last frame; false when the player closed the window.
    bool PollInput();
    float NextDelta();
    void Draw(bool pAutoplay);
    // After the last fixed frame: the screenshot, if asked for.
    void TakeScreenshot();
    void Pace();
    // The session's replay into the saved data's replays folder.
    void KeepReplay(const RunSession& pSession) const;
    void Report() const;

    const AppOptions& mOptions;
    std::unique_ptr<Devices> mDevices;
    std::unique_ptr<RunSession> mSession;
    int mFrames = 0;
    int mCode = 0;
};
