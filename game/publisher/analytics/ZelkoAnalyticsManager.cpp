/*
 * Brings up the analytics services in a fixed order and turns the game's event calls into calls on
 * them. LogEvent picks its targets by flag and folds the label into the event name, while the
 * LogEventByUmeng overloads with keys and values meet in the one that takes a parameter list. Init
 * has to run before events are sent, since it hands the services their keys. The online parameters
 * and login records are started from here too, and both can send events back through this class.
 */
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "game/publisher/ads/StaticStringsKey.h"
#include "game/publisher/analytics/StaticStringsEvent.h"
#include "game/publisher/analytics/ZelkoUtilsInner.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "platform/AttributionService.h"
#include "platform/EventAnalyticsService.h"
#include "platform/GameAnalyticsService.h"

namespace game {

// Prints names only if no bit outside the two known ones is set: 65 gives "GA, Tenjin", while 3
// gives "3" because bit 2 is unknown, and 0 gives "0".
std::string ToString(ZelkoLogType pValue) {
    const bool ga = HasFlag(pValue, ZelkoLogType::GA);
    const bool tenjin = HasFlag(pValue, ZelkoLogType::Tenjin);
    const std::int32_t known = static_cast<std::int32_t>(ZelkoLogType::GA) | static_cast<std::int32_t>(ZelkoLogType::Tenjin);
    if ((static_cast<std::int32_t>(pValue) & ~known) != 0 || (!ga && !tenjin))
        return std::to_string(static_cast<std::int32_t>(pValue));
    if (ga && tenjin) return "GA, Tenjin";
    return ga ? "GA" : "Tenjin";
}

// The order matters. InitData extends the parameter list before StaticOnlineParams::Init walks it;
// that walk may adopt live values, which sends events, so InitUmeng comes earlier; and
// Check2DaysLogin may send the next-day event, so the attribution service is connected by then.
void ZelkoAnalyticsManager::Init() {
    eng::Log::Info("[ZelkoAnalyticsManager] Init");
    StaticOnlineParams::Instance()->InitData();
    InitUmeng();
    InitGA();
    InitTenjinInner();
    StaticOnlineParams::Instance()->Init();
    ZelkoUtilsInner::Instance()->Check2DaysLogin();
    ZelkoUtilsInner::Instance()->SaveFirstLoginTime();
}

void ZelkoAnalyticsManager::InitUmeng() {
    platform::EventAnalyticsService::Init(StaticStringsKey::UMENG_APPKEY(), StaticStringsKey::UMENG_CHANNELID());
    platform::EventAnalyticsService::SetLogEnabled(false);
}

void ZelkoAnalyticsManager::InitGA() {
    // A service already in the scene is reused, with a warning; the initialisation below runs in
    // both cases.
    if (!eng::Runtime::FindObjectOfType<platform::GameAnalyticsService>(true)) {
        eng::Ref<eng::GameObject> holder = eng::GameObject::Create("GameAnalytics", &GetTransform());
        holder->AddComponent<platform::GameAnalyticsSpecialEvents>();
        holder->AddComponent<platform::GameAnalyticsService>();
    } else {
        eng::Log::Warning("[ZelkoAnalyticsManager] A game analytics object already exists in this scene; there must be only one per scene.");
    }
    platform::GameAnalyticsService::Initialize();
    platform::GameAnalyticsService::SetBuild(eng::Device::AppVersion());
    platform::GameAnalyticsService::Initialize(StaticStringsKey::GA_gameKey(), StaticStringsKey::GA_secretKey());
    eng::Log::Info("[ZelkoAnalyticsManager] init GA, app version : " + eng::Device::AppVersion());
}

void ZelkoAnalyticsManager::InitTenjinInner() {
    eng::Log::Info("[ZelkoAnalyticsManager] init tenjin inner");
    platform::AttributionService::GetInstance(StaticStringsKey::TENJIN_KEY()).Connect();
}

void ZelkoAnalyticsManager::InitTenjin() { InitTenjinInner(); }

// Init does not call this; it picks up live values that became available after start-up and leaves
// parameters without one as they are.
void ZelkoAnalyticsManager::GetRemoteConfigOnline() {
    eng::Log::Info("[ZelkoAnalyticsManager] get remote config from online");
    StaticOnlineParams::Instance()->parseGameOnlineConfig();
}

void ZelkoAnalyticsManager::LogEvent(ZelkoLogType _logType, const std::string& _eventName, const std::string& _label) {
    eng::Log::Info("[ZelkoAnalyticsManager] LogEvent, logType : " + ToString(_logType) + " , eventName " + _eventName +
                   " label:" + _label);
    if (_eventName.empty()) return;
    // The two services get different spellings: name "level" with label "3" becomes
    // "event:level_3" here and "level3" for Tenjin; without a label they are "event:level" and
    // "level".
    if (HasFlag(_logType, ZelkoLogType::GA))
        platform::GameAnalyticsService::NewDesignEvent(_label.empty() ? "event:" + _eventName
                                                                      : "event:" + _eventName + "_" + _label);
    if (HasFlag(_logType, ZelkoLogType::Tenjin)) {
        platform::AttributionService::GetInstance(StaticStringsKey::TENJIN_KEY())
            .SendEvent(_label.empty() ? _eventName : _eventName + _label);
        eng::Log::Info("Zelko LogEventWithLabel Tenjin: " + _eventName + " label:" + _label);
    }
}

void ZelkoAnalyticsManager::LogEventByUmeng(const std::string& _eventSort) {
    eng::Log::Info("Zelko LogEventByUmeng _eventSort : " + _eventSort);
    platform::EventAnalyticsService::Event(_eventSort);
}

void ZelkoAnalyticsManager::LogEventByUmeng(const std::string& _eventSort, const ZelkoEventParams& _eventDic) {
    std::string text = "UMENG LOG _eventSort : " + _eventSort + " -> ";
    for (const auto& [key, value] : _eventDic) text += " (Key = " + key + ", Value = " + value + " ) , ";
    eng::Log::Info(text);
    if (_eventSort.empty()) {
        eng::Log::Error("UMENG Event Sort is Empty!");
        return;
    }
    // With no parameters the plain-name call is used, so a caller may pass an empty list.
    if (_eventDic.empty())
        platform::EventAnalyticsService::Event(_eventSort);
    else
        platform::EventAnalyticsService::Event(_eventSort, _eventDic);
}

void ZelkoAnalyticsManager::LogEventByUmeng(const std::string& _eventSort, const std::string& _key,
                                            const std::string& _value) {
    // One empty part drops the whole event without a log line; the list overload would pass an
    // empty value on as given.
    if (_eventSort.empty() || _key.empty() || _value.empty()) return;
    LogEventByUmeng(_eventSort, ZelkoEventParams{{_key, _value}});
}

void ZelkoAnalyticsManager::LogEventByUmeng(const std::string& _eventSort, const std::string& _key01,
                                            const std::string& _value01, const std::string& _key02,
                                            const std::string& _value02) {
    // One incomplete pair drops the event with both pairs, rather than sending the complete one
    // alone.
    if (_eventSort.empty() || _key01.empty() || _value01.empty() || _key02.empty() || _value02.empty()) return;
    LogEventByUmeng(_eventSort, ZelkoEventParams{{_key01, _value01}, {_key02, _value02}});
}

void ZelkoAnalyticsManager::LogEventByUmengAdShow(const std::string& _adShow) {
    if (_adShow.empty()) return;
    LogEventByUmeng(StaticStringsEvent::Event_Sort_QJInner_ad_button_show,
                    ZelkoEventParams{{StaticStringsEvent::Event_Type_QJInner_ad_position, _adShow}});
}

}  // namespace game
