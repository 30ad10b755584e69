/*
 * Derives the local time from a start moment plus the unscaled time elapsed since then. The system
 * clock is read only when a start is taken from it, so later changes to that clock do not show.
 */
#include "engine/core/LocalClock.h"

#include <cmath>
#include <ctime>

#include "engine/core/Time.h"

namespace eng {
namespace {

struct ClockState {
    std::int64_t StartSeconds = 0;
    double StartUnscaled = 0.0;
    bool Set = false;
};

ClockState& State() {
    static ClockState sState;
    return sState;
}

}  // namespace

void LocalClock::SetStart(const DateTime& pStart) {
    State().StartSeconds = pStart.ToSeconds();
    State().StartUnscaled = Time::UnscaledTime();
    State().Set = true;
}

void LocalClock::StartFromSystemClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SetStart(DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec});
}

std::int64_t LocalClock::NowSeconds() {
    // Without an earlier SetStart, the first query fixes the start.
    if (!State().Set) StartFromSystemClock();
    const double elapsed = Time::UnscaledTime() - State().StartUnscaled;
    // Only whole seconds count, so 2.9 elapsed adds 2, and a negative elapsed time adds nothing.
    return State().StartSeconds + static_cast<std::int64_t>(std::floor(std::max(0.0, elapsed)));
}

DateTime LocalClock::Now() { return DateTime::FromSeconds(NowSeconds()); }

}  // namespace eng
