/*
 * Detects the player who comes back on the calendar day after the first login and reports that to
 * the attribution service. Check2DaysLogin works from three stored things: a login count, a mark
 * per day of the year, and the first login time that SaveFirstLoginTime writes. The count normally
 * moves from 0 to 1 on the first launch and to 2 on the first launch of a later day, after which
 * nothing more is checked.
 */
#include "game/publisher/analytics/ZelkoUtilsInner.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/publisher/analytics/StaticStringsEvent.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "engine/core/Saturating.h"

namespace game {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 24 * 60 * 60;

eng::DateTime DateOnly(const eng::DateTime& pWhen) { return {pWhen.Year, pWhen.Month, pWhen.Day, 0, 0, 0}; }

// The calendar day of the first login, when one is on record and readable.
std::optional<eng::DateTime> FirstLoginDay() {
    const auto stored =
        eng::DateTime::Parse(ZelkoUtils::GetPlayerPrefsStringByKey(StaticStringsPlayerPrefs::FirstLoginTime, ""));
    if (!stored) return std::nullopt;
    return DateOnly(*stored);
}

}  // namespace

void ZelkoUtilsInner::Check2DaysLogin() {
    const int count = ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::ZelkoLoginCount, 0);
    // A count of 2 means the question is settled, whether the event was sent or the next day was
    // missed; isFirstDayLogin then stays as it was, which is false in a new process.
    if (count == 2) {
        eng::Log::Info("已经符合条件上报过了，不进行后续判断");
        return;
    }
    isFirstDayLogin = true;
    const eng::DateTime today = DateOnly(eng::LocalClock::Now());
    const std::string todayKey = std::to_string(today.DayOfYear());
    eng::Log::Info("todayKey : " + todayKey);
    // The day-of-year keys repeat every year and know nothing of year ends, so once the first login
    // is on record (from the second launch on) its calendar date decides instead.
    const std::optional<eng::DateTime> firstDay = count == 1 ? FirstLoginDay() : std::nullopt;
    const bool firstLaunchToday =
        firstDay ? !(*firstDay == today) : ZelkoUtils::GetPlayerPrefsIntByKey(todayKey, 0) == 0;
    if (firstLaunchToday) {
        eng::Log::Info("今天为首次登陆");
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(todayKey, 1);
        // Today is held as midnight, so taking off a day in seconds lands exactly on the previous
        // date: 1 January gives 31 December, which the equality below matches across the year end.
        const eng::DateTime yesterday = today.AddSeconds(-SECONDS_PER_DAY);
        const std::string lastDay = std::to_string(yesterday.DayOfYear());
        eng::Log::Info("lastDay : " + lastDay);
        // Without a readable first day no event is sent, but the count still goes up.
        if (count == 1 && firstDay && *firstDay == yesterday) {
            eng::Log::Info("次日启动：之前没有上报过，符合条件。可以上报");
            isFirstDayLogin = false;
            ZelkoAnalyticsManager::Instance()->LogEvent(ZelkoLogType::Tenjin,
                                                        StaticStringsEvent::Event_Tenjin_QJInner_NewUserNextDayLogin);
        }
        eng::Log::Info("本地保存登陆天数+1");
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(StaticStringsPlayerPrefs::ZelkoLoginCount, eng::AddSaturated(count, 1));
    }
    eng::Log::Info(isFirstDayLogin ? "是第一天登录" : "不 是第一天登录");
}

void ZelkoUtilsInner::SaveFirstLoginTime() {
    if (ZelkoUtils::IfFirstCheckPlayerPrefs(StaticStringsPlayerPrefs::FirstLoginFlag))
        ZelkoUtils::SaveCurrTime2PlayerPrefs(StaticStringsPlayerPrefs::FirstLoginTime);
}

}  // namespace game
