#pragma once
#include "engine/core/DateTime.h"

namespace eng {

// The device's local date and time: it starts at a given moment (or the machine's clock) and
// advances with the frames' real time, so a headless run with --now is reproducible.
class LocalClock {
public:
    static void SetStart(const DateTime& pStart);
    static void StartFromSystemClock();
    static DateTime Now();
    // Seconds since 1970-01-01 of Now().
    static std::int64_t NowSeconds();
};

}  // namespace eng
