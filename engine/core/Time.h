#pragma once
#include <cstdint>

namespace eng {

// Frame and physics clocks. Inside FixedUpdate and the physics step, DeltaTime is the fixed step.
class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return FIXED_DELTA_TIME; }
    static float TimeScale();
    // 0 stops game time (and with it physics, timers that follow the scale, tweens); real time goes on.
    static void SetTimeScale(float pScale);
    // Game seconds since start (scaled).
    static double GameTime();
    // Real seconds since start (unscaled), as the frames reported them.
    static double UnscaledTime();
    static std::int64_t FrameCount();
    static bool InFixedStep();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int pFramesPerSecond);

private:
    friend class Runtime;
    static void BeginFrame(float pRealDelta);
    static void SetInFixedStep(bool pInFixed);
    static void Reset();
};

}  // namespace eng
