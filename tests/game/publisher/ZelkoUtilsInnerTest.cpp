/*
 * Tests the login records that carry over from one launch to the next: the first-day flag, the
 * next-day event, the login count, and the stored first login time on which the new-user check
 * rests. Launch plays one start of the program by moving the clock and resetting the runtime while
 * the preferences stay, so a series of calls behaves like a series of real starts.
 */
#include "game/publisher/analytics/ZelkoUtilsInner.h"

#include "engine/core/Preferences.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "PublisherTest.h"

namespace {

using game::ZelkoUtilsInner;

class ZelkoUtilsInnerTest : public pubtest::PublisherTest {
protected:
    // One launch on the given local date: a fresh login check, as in a new process.
    bool Launch(const std::string& pWhen) {
        SetNow(pWhen);
        // Drops the live instance, so the check below runs on a new one that knows only what the
        // preferences hold.
        eng::Runtime::Reset();
        ZelkoUtilsInner::Instance()->Check2DaysLogin();
        ZelkoUtilsInner::Instance()->SaveFirstLoginTime();
        return ZelkoUtilsInner::Instance()->isFirstDayLogin;
    }
};

TEST_F(ZelkoUtilsInnerTest, NextDayLoginTable) {
    // FirstDay has one entry for each launch; the two numbers are totals after the last one. In
    // the first case the second launch on 10 April adds nothing, 11 April sends the event and
    // makes the count 2, and 12 April changes neither. After a gap of two days or more the flag is
    // true again and no event is sent.
    struct Case {
        const char* Name;
        std::vector<const char*> Launches;
        std::vector<bool> FirstDay;
        int NextDayEvents;
        int Count;
    };
    const Case cases[] = {
        {"day 100 then 101", {"2026-04-10 09:00:00", "2026-04-10 18:00:00", "2026-04-11 08:00:00", "2026-04-12 08:00:00"},
         {true, true, false, false}, 1, 2},
        {"day 100 then 102", {"2026-04-10 09:00:00", "2026-04-12 09:00:00", "2026-04-13 09:00:00"},
         {true, true, false}, 0, 2},
        // The next day is a calendar date, not a day-of-year number.
        {"31 December then 1 January", {"2026-12-31 20:00:00", "2027-01-01 09:00:00"}, {true, false}, 1, 2},
        {"9 April 2024 then 11 April 2025 (days 100 and 101)", {"2024-04-09 09:00:00", "2025-04-11 09:00:00"},
         {true, true}, 0, 2},
        {"the same day a year later", {"2025-04-10 09:00:00", "2026-04-10 09:00:00", "2026-04-11 09:00:00"},
         {true, true, false}, 0, 2},
    };
    for (const Case& c : cases) {
        // Each case starts as a new installation with an empty event log.
        eng::Preferences::ResetMemory();
        platform::AnalyticsLog::Reset();
        for (size_t i = 0; i < c.Launches.size(); ++i)
            EXPECT_EQ(Launch(c.Launches[i]), c.FirstDay[i]) << c.Name << ", launch " << i;
        EXPECT_EQ(CountEvent("next_day_login"), c.NextDayEvents) << c.Name;
        EXPECT_EQ(eng::Preferences::GetInt("Zelko_ZelkoLoginCount"), c.Count) << c.Name;
    }
    // 2026 is a common year, so 31 December is day 365.
    EXPECT_TRUE(eng::Log::CapturedContains("lastDay : 365"));  // on 1 January 2027
}

TEST_F(ZelkoUtilsInnerTest, FirstLoginIsStoredOnceInTheFixedFormAndMakesANewUserForADay) {
    Launch("2026-04-10 09:30:00");
    Launch("2026-04-10 11:00:00");
    EXPECT_EQ(eng::Preferences::GetString("Zelko_FirstLoginTime"), "2026-04-10 09:30:00");
    // One second short of 24 hours still counts as new; exactly 24 hours does not. The 1440 in the
    // log is that age in minutes, 24 * 60.
    SetNow("2026-04-11 09:29:59");
    EXPECT_TRUE(game::ZelkoUtils::isNewUser());
    SetNow("2026-04-11 09:30:00");
    EXPECT_FALSE(game::ZelkoUtils::isNewUser());
    EXPECT_TRUE(eng::Log::CapturedContains("timeSpan.Seconds : 1440"));
}

TEST_F(ZelkoUtilsInnerTest, NewUserWithoutRecordAndUnreadableRecord) {
    EXPECT_TRUE(game::ZelkoUtils::isNewUser());
    EXPECT_TRUE(eng::Log::CapturedContains("存的值为空，为新用户"));
    // No record means a new user, but a record in another form than "2026-04-10 09:30:00" means an
    // old one, with a warning.
    eng::Preferences::SetString("Zelko_FirstLoginTime", "10/04/2026 9:30:00 AM");
    EXPECT_FALSE(game::ZelkoUtils::isNewUser());
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "FirstLoginTime"));
}

TEST_F(ZelkoUtilsInnerTest, ALoginCountAtItsLimitStaysThere) {
    // This is the largest 32-bit int, so counting one more login would overflow.
    eng::Preferences::SetInt("Zelko_ZelkoLoginCount", 2147483647);
    Launch("2026-04-10 09:00:00");
    EXPECT_EQ(eng::Preferences::GetInt("Zelko_ZelkoLoginCount"), 2147483647);
}

}  // namespace
