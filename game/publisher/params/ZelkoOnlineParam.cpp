/*
 * Keeps a parameter's current text and turns it into numbers on request. Each read passes through
 * DefaultValue, which asks QVTools for a live text and, if there is one, adopts it by way of
 * UpdateValueByKey. Adoption changes the member, may send an event and saves through
 * StaticOnlineParams, so even a plain numeric read can have these effects.
 */
#include "game/publisher/params/ZelkoOnlineParam.h"

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"
#include "game/publisher/params/QVTools.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "game/publisher/util/ZelkoText.h"

namespace game {

std::string ZelkoOnlineParam::Quoted(const std::string& pValue) {
    return eng::PrintableText(pValue, QVTools::MAX_LIVE_VALUE_BYTES);
}

ZelkoOnlineParam::ZelkoOnlineParam(std::string _key, std::string _defaultValue, bool _uploadDirectly)
    : Key(std::move(_key)),
      needUploadDirectly(_uploadDirectly),
      defaultValue(_defaultValue),
      mBuiltInDefault(std::move(_defaultValue)) {}

std::string ZelkoOnlineParam::DefaultValue() {
    const std::string v = QVTools::Instance()->ConfigValueForKey(Key);
    eng::Log::Info("value ----- tempOnlineValue : " + Quoted(v));
    if (!v.empty()) UpdateValueByKey(v);
    return defaultValue;
}

void ZelkoOnlineParam::UpdateValueByKey(const std::string& newValue) {
    defaultValue = newValue;
    // The value becomes part of the event name, as in "IV1_PerM_3".
    if (needUploadDirectly) ZelkoAnalyticsManager::Instance()->LogEventByUmeng(Key + "_" + newValue);
    StaticOnlineParams::Instance()->SaveOnlineValue2Local(Key, newValue);
}

int ZelkoOnlineParam::IntValue() {
    const std::string v = DefaultValue();
    int out = 0;
    if (ZelkoText::ParseInt(v, out)) return out;
    eng::Log::Warning("[ZelkoOnlineParam] " + Key + " = \"" + Quoted(v) + "\" is not a whole number, using " + mBuiltInDefault);
    // Text such as "abc" stays in defaultValue, so each later read warns and falls back again
    // until a readable value replaces it.
    ZelkoText::ParseInt(mBuiltInDefault, out);
    return out;
}

float ZelkoOnlineParam::FloatValue() {
    const std::string v = DefaultValue();
    float out = 0.0f;
    if (ZelkoText::ParseFloat(v, out)) return out;
    eng::Log::Warning("[ZelkoOnlineParam] " + Key + " = \"" + Quoted(v) + "\" is not a number, using " + mBuiltInDefault);
    ZelkoText::ParseFloat(mBuiltInDefault, out);
    return out;
}

}  // namespace game
