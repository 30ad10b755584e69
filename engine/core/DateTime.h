#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// A local calendar date and time to the second, with no time zone (the device's local clock).
struct DateTime {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // Seconds since 1970-01-01 00:00:00 of the same (zone-less) calendar.
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t pSeconds);
    DateTime AddSeconds(std::int64_t pSeconds) const { return FromSeconds(ToSeconds() + pSeconds); }

    int DayOfYear() const;  // 1..366
    int DayOfWeek() const;  // 0 = Sunday
    static bool IsLeapYear(int pYear);
    static int DaysInMonth(int pYear, int pMonth);

    // "yyyy-MM-dd HH:mm:ss", the one form dates are stored in.
    std::string Format() const;
    // "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss"; empty for anything else or an impossible date.
    static std::optional<DateTime> Parse(const std::string& pText);

    bool operator==(const DateTime&) const = default;
};

}  // namespace eng
