/*
 * Converts dates to and from a count of seconds, and to and from fixed 19-character text. Both
 * number conversions pass through whole days since 1970-01-01, so adding seconds or finding a
 * weekday is integer arithmetic. Field ranges are checked in Parse, while ToSeconds and Format
 * take the fields as they stand.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace eng {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February count to the year before and the leap day
    // comes last.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Subtracting 399 makes negative years round down: year -1
    // gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 puts day 0 at 1970-01-01, which has era 4 and doe 135080: 584388 + 135080
    // - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365. The last term keeps the era's final day in
    // year 399: (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int pYear, int pMonth) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (pMonth < 1 || pMonth > 12) return 0;
    return pMonth == 2 && IsLeapYear(pYear) ? 29 : DAYS[pMonth - 1];
}

std::int64_t DateTime::ToSeconds() const {
    const std::int64_t days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
    return days * 86400 + Hour * 3600 + Minute * 60 + Second;
}

DateTime DateTime::FromSeconds(std::int64_t s) {
    std::int64_t days = s / 86400;
    std::int64_t rem = s % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1 with
    // 86399 seconds, or 1969-12-31 23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.Year, t.Month, t.Day);
    t.Hour = static_cast<int>(rem / 3600);
    t.Minute = static_cast<int>(rem % 3600 / 60);
    t.Second = static_cast<int>(rem % 60);
    return t;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) -
                            DaysFromCivil(Year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
    const std::int64_t days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::Format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& pText) {
    if (pText.size() != 19) return std::nullopt;
    // Exactly "dddd-dd-dd?dd:dd:dd": scanf alone would also take signs and blanks.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (pText[i] < '0' || pText[i] > '9') return std::nullopt;
    DateTime t;
    char sep = 0;
    // The count from %n is not part of scanf's result, so a separate check that it reached 19 is
    // needed.
    int used = 0;
    if (std::sscanf(pText.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.Year, &t.Month, &t.Day, &sep, &t.Hour,
                    &t.Minute, &t.Second, &used) != 7 ||
        used != 19)
        return std::nullopt;
    if (sep != 'T' && sep != ' ') return std::nullopt;
    if (pText[4] != '-' || pText[7] != '-' || pText[13] != ':' || pText[16] != ':') return std::nullopt;
    // The month is tested before DaysInMonth uses it. 2023-02-29 fails here because that month has
    // 28 days.
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) || t.Hour > 23 ||
        t.Minute > 59 || t.Second > 59 || t.Hour < 0 || t.Minute < 0 || t.Second < 0)
        return std::nullopt;
    return t;
}

}  // namespace eng
