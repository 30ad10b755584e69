#include "game/publisher/analytics/ZelkoUtilsInner.h"

#include <string>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/publisher/analytics/StaticStringsEvent.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "engine/core/Saturating.h"

namespace game {

void ZelkoUtilsInner::Check2DaysLogin() {
    const int count = ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::ZelkoLoginCount, 0);
    if (count == 2) {
        eng::Log::Info("已经符合条件上报过了，不进行后续判断");
        return;
    }
    isFirstDayLogin = true;
    const int today = eng::LocalClock::Now().DayOfYear();
    const std::string todayKey = std::to_string(today);
    eng::Log::Info("todayKey : " + todayKey);
    if (ZelkoUtils::GetPlayerPrefsIntByKey(todayKey, 0) == 0) {
        eng::Log::Info("今天为首次登陆");
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(todayKey, 1);
        const std::string lastDay = std::to_string(today - 1);
        eng::Log::Info("lastDay : " + lastDay);
        if (count == 1 && ZelkoUtils::GetPlayerPrefsIntByKey(lastDay, 0) == 1) {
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
