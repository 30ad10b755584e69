/*
 * Splits a clock instant into whole seconds for the UTC calendar fields and a millisecond
 * remainder, then prints both in one fixed layout.
 */
#include "platform/UtcTimestamp.h"

#include <cstdio>
#include <ctime>

namespace platform {

std::string UtcTimestamp::Now() { return Format(std::chrono::system_clock::now()); }

std::string UtcTimestamp::Format(std::chrono::system_clock::time_point pWhen) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(pWhen.time_since_epoch()).count();
    // Floor division keeps instants before 1970 on the right second.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    // Brings the remainder into 0 to 999. At -1 ms it is 999 and the seconds are -1, giving
    // 23:59:59.999 on 1969-12-31.
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace platform
