#pragma once
#include <chrono>
#include <string>

namespace platform {

// Wall-clock time as ISO 8601 in UTC with milliseconds, "2026-12-23T21:57:25.123Z".
class UtcTimestamp {
public:
    static std::string Now();
    static std::string Format(std::chrono::system_clock::time_point pWhen);
};

}  // namespace platform
