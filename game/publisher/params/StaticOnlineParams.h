#pragma once
#include <string>
#include <vector>

#include "game/publisher/ads/ZelkoSingletonComponent.h"
#include "game/publisher/params/ZelkoOnlineParam.h"

namespace game {

// The online parameter set: pacing thresholds and new-user milestones.
class StaticOnlineParams : public ZelkoSingletonComponent<StaticOnlineParams> {
public:
    static ZelkoOnlineParam NewUserAdsCountOnlineParams;
    static ZelkoOnlineParam IV1_PreTimesN_OnlineParam;
    static ZelkoOnlineParam IV1_PerM_OnlineParam;
    static ZelkoOnlineParam IV1_MinTimeL_OnlineParam;
    static ZelkoOnlineParam IV2_PreTimesN_OnlineParam;
    static ZelkoOnlineParam IV2_PerM_OnlineParam;
    static ZelkoOnlineParam IV2_MinTimeL_OnlineParam;
    static ZelkoOnlineParam NewUserRVCountOnlineParams;
    static ZelkoOnlineParam NewUserPassXLevelOnlineParams;

    // The parameters that initialisation and refresh walk, in order.
    std::vector<ZelkoOnlineParam*> onlineParamsList;

    StaticOnlineParams();

    void InitData();
    void Init();
    void InitAllParams();
    void InitAllGameParams();
    void parseGameOnlineConfig();
    void SaveOnlineValue2Local(const std::string& _key, const std::string& _value);
    std::string GetOnlineValueFromLocal(const std::string& _key, const std::string& _defaultValue);

    // Every parameter back to its built-in default, as in a fresh process (tests).
    static void RestoreBuiltInDefaults();
};

}  // namespace game
