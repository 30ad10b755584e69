/*
 * Decides whether an interstitial may play by passing each request through up to three gates: a
 * saved count of early reaches, a spacing count held in memory, and the time since the last ad.
 * CanShow changes the counts as it answers, so it belongs at a real ad opportunity and is not a
 * harmless query. The clock is separate: callers restart it through StartTimer, and one clock
 * serves both interstitial types.
 */
#include "game/publisher/ads/ZelkoInterstitialTimer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/PreferencesBatch.h"
#include "engine/core/Time.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/ZelkoText.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "engine/core/Saturating.h"

namespace game {

using IVType = ZelkoSDKManager::IVType;

// Compares the count saved before this call, then saves it one higher, whatever the answer. With n
// = 2 the first two calls read 0 and 1 and fail; the third reads 2 and passes. A type other than
// IV1 and IV2 stays false and saves nothing.
bool ZelkoInterstitialTimer::CheckIfReachFirstNTimes(IVType _ivType) {
    bool result = false;
    if (_ivType == IVType::IV1) {
        const int reach = ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::QJInner_IV1ReachTimes, 0);
        const int n = StaticOnlineParams::IV1_PreTimesN_OnlineParam.IntValue();
        result = reach >= n;
        if (!result)
            eng::Log::Info("[ZelkoInterstitialTimer]插屏，iv1, 触达次数不够。当前已触达插屏点次数：" + std::to_string(reach));
        else
            eng::Log::Info("[ZelkoInterstitialTimer]插屏 IV1 触达次数够了, reachTimes01 : " + std::to_string(reach) +
                           " ，需要达到次数:" + std::to_string(n));
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(StaticStringsPlayerPrefs::QJInner_IV1ReachTimes, eng::AddSaturated(reach, 1));
    } else if (_ivType == IVType::IV2) {
        const int reach = ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::QJInner_IV2ReachTimes, 0);
        const int n = StaticOnlineParams::IV2_PreTimesN_OnlineParam.IntValue();
        result = reach >= n;
        if (!result)
            eng::Log::Info("[ZelkoInterstitialTimer]插屏，IV2, 触达次数不够。当前已触达插屏点次数：" + std::to_string(reach));
        else
            eng::Log::Info("[ZelkoInterstitialTimer]插屏 IV2 触达次数够了, reachTimes02 : " + std::to_string(reach));
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(StaticStringsPlayerPrefs::QJInner_IV2ReachTimes, eng::AddSaturated(reach, 1));
    }
    eng::Log::Info("[ZelkoInterstitialTimer]Check 前N次不弹出插屏广告，是否到达N次了 ：" + ZelkoText::Bool(result));
    return result;
}

bool ZelkoInterstitialTimer::CanShow(IVType _ivType) {
    // The check counts its reaches in two keys, each saved: one commit for the pair.
    eng::PreferencesBatch saves;
    if (!CheckIfReachFirstNTimes(_ivType)) {
        eng::Log::Info("[ZelkoInterstitialTimer]Check 「前N次不展示插屏」 条件是否满足 : False，直接返回。不播插屏。");
        return false;
    }
    const char* flagKey = _ivType == IVType::IV1 ? StaticStringsPlayerPrefs::QJInner_HasFirstShowIV1
                                                 : StaticStringsPlayerPrefs::QJInner_HasFirstShowIV2;
    const int flag = ZelkoUtils::GetPlayerPrefsIntByKey(flagKey, 0);
    // Marked before the remaining checks, so the first request past the early reaches skips the
    // spacing count once, even if the time check then refuses it. The flag is saved, so a restart
    // does not grant the skip again.
    ZelkoUtils::SavePlayerPrefsIntByKeyValue(flagKey, 1);
    if (flag != 0) {
        std::int32_t& counter = _ivType == IVType::IV1 ? IV1Times : IV2Times;
        counter = eng::AddSaturated(counter, 1);
        const int m = _ivType == IVType::IV1 ? StaticOnlineParams::IV1_PerM_OnlineParam.IntValue()
                                             : StaticOnlineParams::IV2_PerM_OnlineParam.IntValue();
        // With m = 3 the counter goes to 1 and 2 and those requests are refused; the next makes it
        // 3, clears it and goes on to the time check. With m at 1 or below, no request is refused
        // here.
        if (counter < m) {
            eng::Log::Info("[ZelkoInterstitialTimer] Check 「2次插屏间隔次数」 条件是否满足：False，直接返回。不播插屏。当前次数：" +
                           std::to_string(counter) + ", 需要达到次数：" + std::to_string(m));
            return false;
        }
        const std::int32_t reached = counter;
        // Cleared before the time check, so a refusal there costs another m requests.
        counter = 0;
        eng::Log::Info("[ZelkoInterstitialTimer]达到间隔次数，可进行最小时间间隔检测。当前次数：" + std::to_string(reached) +
                       ", 需要达到次数：" + std::to_string(m));
    }
    const float l = _ivType == IVType::IV2 ? StaticOnlineParams::IV2_MinTimeL_OnlineParam.FloatValue()
                                           : StaticOnlineParams::IV1_MinTimeL_OnlineParam.FloatValue();
    const float now = static_cast<float>(eng::Time::GameTime());
    const float elapsed = now - startedTime;
    // The comparison is strict: with l = 30, an elapsed time of exactly 30 is refused. Before any
    // StartTimer the elapsed time is the game clock itself.
    const bool result = elapsed > l;
    eng::Log::Info("[ZelkoInterstitialTimer] Check 「2次插屏最小间隔时间」 条件是否满足：" + ZelkoText::Bool(result));
    eng::Log::Info("[ZelkoInterstitialTimer] 判断插屏间隔时间 : " + ZelkoText::Float(elapsed) + " , 当前时间：" +
                   ZelkoText::Float(now) + " , 上次开始时间 ：" + ZelkoText::Float(startedTime) +
                   " ，所需要的间隔时间: " + ZelkoText::Float(l));
    return result;
}

void ZelkoInterstitialTimer::StartTimer() {
    startedTime = static_cast<float>(eng::Time::GameTime());
    eng::Log::Info("[ZelkoInterstitialTimer] 开始播插屏/激励视频，开始播广告计时:" + ZelkoText::Float(startedTime));
}

}  // namespace game
