/*
 * Keeps the game clock and the real clock in one static state that BeginFrame advances once per
 * call. During a fixed step DeltaTime gives the fixed step instead of the frame's delta, while the
 * two clocks stand still.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {

struct TimeState {
    float Delta = 0.0f;
    float UnscaledDelta = 0.0f;
    float Scale = 1.0f;
    double Game = 0.0;
    double Unscaled = 0.0;
    std::int64_t Frames = 0;
    bool InFixed = false;
    int TargetFps = -1;
};

TimeState& State() {
    static TimeState sState;
    return sState;
}

}  // namespace

float Time::DeltaTime() { return State().InFixed ? FIXED_DELTA_TIME : State().Delta; }
float Time::UnscaledDeltaTime() { return State().UnscaledDelta; }
float Time::TimeScale() { return State().Scale; }
void Time::SetTimeScale(float pScale) { State().Scale = std::max(0.0f, pScale); }
double Time::GameTime() { return State().Game; }
double Time::UnscaledTime() { return State().Unscaled; }
std::int64_t Time::FrameCount() { return State().Frames; }
bool Time::InFixedStep() { return State().InFixed; }
int Time::TargetFrameRate() { return State().TargetFps; }
void Time::SetTargetFrameRate(int pFramesPerSecond) { State().TargetFps = pFramesPerSecond; }

// A negative delta counts as 0, so neither clock runs backwards. With a scale of 0.5, a frame of
// 0.02 s adds 0.01 to Game and 0.02 to Unscaled.
void Time::BeginFrame(float pRealDelta) {
    TimeState& s = State();
    s.UnscaledDelta = std::max(0.0f, pRealDelta);
    s.Delta = s.UnscaledDelta * s.Scale;
    s.Game += s.Delta;
    s.Unscaled += s.UnscaledDelta;
    ++s.Frames;
}

void Time::SetInFixedStep(bool pInFixed) { State().InFixed = pInFixed; }

// The target frame rate is a setting, not a clock, so it survives the reset.
void Time::Reset() {
    const int fps = State().TargetFps;
    State() = TimeState{};
    State().TargetFps = fps;
}

}  // namespace eng
