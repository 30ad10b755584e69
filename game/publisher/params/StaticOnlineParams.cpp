/*
 * Defines the tunable parameters and walks them to load stored values at start-up or adopt live
 * ones after a refresh. The list holds pointers to the static parameters, so a value changed
 * during a walk is seen by everyone who reads that parameter. Initialising asks for a live value
 * first and then reads the local store, while parsing touches only parameters that have a live
 * value. Adoption comes back here through SaveOnlineValue2Local, which writes the store that the
 * next start reads.
 */
#include "game/publisher/params/StaticOnlineParams.h"

#include "engine/core/Log.h"
#include "game/publisher/params/QVTools.h"
#include "game/publisher/util/ZelkoUtils.h"

namespace game {

// The first text is both the remote key and the local store key, so renaming it loses the saved
// value. The second must parse as a number, since it is the fallback for unreadable values.
ZelkoOnlineParam StaticOnlineParams::NewUserAdsCountOnlineParams("NewUserAdsCount", "10", true);
ZelkoOnlineParam StaticOnlineParams::IV1_PreTimesN_OnlineParam("IV1_PreTimesN", "1", true);
ZelkoOnlineParam StaticOnlineParams::IV1_PerM_OnlineParam("IV1_PerM", "1", true);
ZelkoOnlineParam StaticOnlineParams::IV1_MinTimeL_OnlineParam("IV1_MinTimeL", "15", true);
ZelkoOnlineParam StaticOnlineParams::IV2_PreTimesN_OnlineParam("IV2_PreTimesN", "1", true);
ZelkoOnlineParam StaticOnlineParams::IV2_PerM_OnlineParam("IV2_PerM", "2", true);
ZelkoOnlineParam StaticOnlineParams::IV2_MinTimeL_OnlineParam("IV2_MinTimeL", "15", true);
ZelkoOnlineParam StaticOnlineParams::NewUserRVCountOnlineParams("NewUserRVCount", "6", true);
ZelkoOnlineParam StaticOnlineParams::NewUserPassXLevelOnlineParams("NewUserPassXLevel", "15", true);

StaticOnlineParams::StaticOnlineParams()
    : onlineParamsList{&NewUserAdsCountOnlineParams, &IV1_PerM_OnlineParam,    &IV1_MinTimeL_OnlineParam,
                       &IV1_PreTimesN_OnlineParam,   &IV2_PerM_OnlineParam,    &IV2_MinTimeL_OnlineParam,
                       &IV2_PreTimesN_OnlineParam} {}

void StaticOnlineParams::InitData() {
    // Appends without checking for duplicates, so a second call would make both parameters be
    // walked twice. Call it before Init if they are to get their stored values there.
    onlineParamsList.push_back(&NewUserRVCountOnlineParams);
    onlineParamsList.push_back(&NewUserPassXLevelOnlineParams);
}

void StaticOnlineParams::Init() { InitAllGameParams(); }

void StaticOnlineParams::InitAllParams() { InitAllGameParams(); }

void StaticOnlineParams::InitAllGameParams() {
    // A copy: adopting a value may reach this component again.
    const std::vector<ZelkoOnlineParam*> params = onlineParamsList;
    for (ZelkoOnlineParam* param : params) {
        // A live value is adopted and saved inside DefaultValue, so the store read below returns
        // it. With "20" live for IV1_MinTimeL, both steps give "20"; with none live, a stored copy
        // wins over the built-in "15".
        const std::string current = param->DefaultValue();
        param->InitValue(GetOnlineValueFromLocal(param->Key, current));
        eng::Log::Info("[StaticOnlineParams] 初始化Umeng在线参数，本地缓存值key ：" + param->Key + " , value : " +
                       ZelkoOnlineParam::Quoted(param->DefaultValue()));
    }
}

void StaticOnlineParams::parseGameOnlineConfig() {
    eng::Log::Info("[StaticOnlineParams] 开始解析Umeng回来的在线参数 ----------");
    const std::vector<ZelkoOnlineParam*> params = onlineParamsList;
    for (ZelkoOnlineParam* param : params) {
        const std::string v = QVTools::Instance()->ConfigValueForKey(param->Key);
        // Empty means no live value, so the parameter keeps what it has.
        if (v.empty()) continue;
        eng::Log::Info("[StaticOnlineParams] 拿到的Umeng在线参数， key ：" + param->Key + " , value : " + ZelkoOnlineParam::Quoted(v));
        param->UpdateValueByKey(v);
    }
}

void StaticOnlineParams::SaveOnlineValue2Local(const std::string& _key, const std::string& _value) {
    ZelkoUtils::SavePlayerPrefsStringByKeyValue(_key, _value);
}

std::string StaticOnlineParams::GetOnlineValueFromLocal(const std::string& _key, const std::string& _defaultValue) {
    return ZelkoUtils::GetPlayerPrefsStringByKey(_key, _defaultValue);
}

void StaticOnlineParams::RestoreBuiltInDefaults() {
    // Names the parameters directly instead of using the list, so it needs no component and no
    // InitData. Stored copies stay, and a later InitAllGameParams can bring them back.
    for (ZelkoOnlineParam* p : {&NewUserAdsCountOnlineParams, &IV1_PreTimesN_OnlineParam, &IV1_PerM_OnlineParam,
                                &IV1_MinTimeL_OnlineParam, &IV2_PreTimesN_OnlineParam, &IV2_PerM_OnlineParam,
                                &IV2_MinTimeL_OnlineParam, &NewUserRVCountOnlineParams, &NewUserPassXLevelOnlineParams})
        p->Restore();
}

}  // namespace game
