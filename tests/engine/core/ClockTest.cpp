/*
 * Turns text into dates, does calendar arithmetic on them and moves the local clock by running
 * frames, mostly comparing the formatted result. Parsing yields an optional that the later tests
 * dereference at once, so they rely on the text forms the first test proves to be accepted. The
 * clock test sets a start moment and lets RunFrames carry it forward.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using eng::DateTime;

class ClockTest : public testsupport::EngineTest {};

TEST_F(ClockTest, ParsingAcceptsOnlyRealDatesInTheTwoForms) {
    struct Case {
        const char* Text;
        const char* Expected;  // as formatted, or null when refused
    };
    // 2024 is a leap year and 2023 is not, which decides the two 29 February rows. The rows with a
    // lone digit, a space or a plus sign would slip past a lenient number reader.
    const Case cases[] = {
        {"2024-02-29T23:59:59", "2024-02-29 23:59:59"},
        {"2025-01-05 08:00:00", "2025-01-05 08:00:00"},
        {"2023-02-29T00:00:00", nullptr},
        {"2024-13-01T00:00:00", nullptr},
        {"2024-01-01T24:00:00", nullptr},
        {"2024-1-01T00:00:00", nullptr},
        {"2024- 1-01T00:00:00", nullptr},
        {"+024-01-01T00:00:00", nullptr},
        {"2024-01-01X00:00:00", nullptr},
        {"2024-01-01T00:00:00Z", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<DateTime> parsed = DateTime::Parse(c.Text);
        if (c.Expected) {
            // Ends the test on an empty result, before the next line dereferences it.
            ASSERT_TRUE(parsed);
            EXPECT_EQ(parsed->Format(), c.Expected);
        } else {
            EXPECT_FALSE(parsed);
        }
    }
}

TEST_F(ClockTest, CalendarArithmeticAcrossMonthsAndLeapYears) {
    const DateTime leap = *DateTime::Parse("2024-02-28T23:00:00");
    EXPECT_EQ(leap.AddSeconds(3600).Format(), "2024-02-29 00:00:00");
    // One hour reaches midnight on the 29th and the other 86400 seconds reach 1 March.
    EXPECT_EQ(leap.AddSeconds(86400 + 3600).Format(), "2024-03-01 00:00:00");
    EXPECT_EQ(DateTime::Parse("2023-12-31T23:59:59")->AddSeconds(1).Format(), "2024-01-01 00:00:00");
    EXPECT_EQ(DateTime::FromSeconds(DateTime{1969, 12, 31, 12, 0, 0}.ToSeconds()).Format(), "1969-12-31 12:00:00");
    EXPECT_EQ(DateTime::Parse("2024-12-31T00:00:00")->DayOfYear(), 366);
    EXPECT_EQ(DateTime::Parse("2026-12-23T00:00:00")->DayOfWeek(), 3);  // a Wednesday
}

// Headless, the local clock moves with the frames' time, paused game or not.
TEST_F(ClockTest, LocalClockAdvancesWithTheFrames) {
    eng::LocalClock::SetStart(*DateTime::Parse("2024-02-28T23:59:30"));
    EXPECT_EQ(eng::LocalClock::Now().Format(), "2024-02-28 23:59:30");
    // 1800 frames of 1/60 s make 30 s, taking 23:59:30 over midnight into the leap day.
    RunFrames(60 * 30);
    EXPECT_EQ(eng::LocalClock::Now().Format(), "2024-02-29 00:00:00");
    eng::Time::SetTimeScale(0.0f);
    RunFrames(60 * 15);
    EXPECT_EQ(eng::LocalClock::Now().Format(), "2024-02-29 00:00:15");
    EXPECT_EQ(eng::LocalClock::NowSeconds(), DateTime::Parse("2024-02-29T00:00:15")->ToSeconds());
}

}  // namespace
