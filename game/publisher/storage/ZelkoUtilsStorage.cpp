// The storage half of ZelkoUtils.
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/ZelkoUtils.h"

namespace game {

namespace {

// Readers and writers both build their key here, so a value saved through this class is found
// again only by going through it; the bare key names a different entry.
std::string Prefixed(const std::string& pKey) { return std::string(StaticStringsPlayerPrefs::ZELKO_PREFIX) + pKey; }

}  // namespace

int ZelkoUtils::GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue) {
    return eng::Preferences::GetInt(Prefixed(_key), _defaultValue);
}

void ZelkoUtils::SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue) {
    eng::Preferences::SetInt(Prefixed(_key), _newValue);
    eng::Preferences::Save();
}

std::string ZelkoUtils::GetPlayerPrefsStringByKey(const std::string& _key, const std::string& _defaultValue) {
    return eng::Preferences::GetString(Prefixed(_key), _defaultValue);
}

void ZelkoUtils::SavePlayerPrefsStringByKeyValue(const std::string& _key, const std::string& _newValue) {
    eng::Preferences::SetString(Prefixed(_key), _newValue);
    eng::Preferences::Save();
}

// Tests and marks in one call: the first call for a key returns true and stores 1, and later calls
// return false. Merely asking therefore uses up the first time.
bool ZelkoUtils::IfFirstCheckPlayerPrefs(const std::string& _key) {
    const int was = GetPlayerPrefsIntByKey(_key, 0);
    SavePlayerPrefsIntByKeyValue(_key, 1);
    return was == 0;
}

void ZelkoUtils::SaveCurrTime2PlayerPrefs(const std::string& _key) {
    SavePlayerPrefsStringByKeyValue(_key, eng::LocalClock::Now().Format());
}

// The text is stored unchecked; if it is not a date, that shows only when
// GetDateTimeFromPlayerPrefs reads it back.
void ZelkoUtils::SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key, const std::string& _dateStr) {
    SavePlayerPrefsStringByKeyValue(_key, _dateStr);
}

eng::DateTime ZelkoUtils::GetDateTimeFromPlayerPrefs(const std::string& _key) {
    const eng::DateTime fallback{1990, 1, 1, 0, 0, 0};
    const std::string text = GetPlayerPrefsStringByKey(_key, "");
    // An empty text is handled before parsing, so a key never written returns the fallback without
    // logging a warning.
    if (text.empty()) return fallback;
    if (auto parsed = eng::DateTime::Parse(text)) return *parsed;
    eng::Log::Warning("[ZelkoUtils] stored date under " + _key + " is not a date: " + text);
    return fallback;
}

}  // namespace game
