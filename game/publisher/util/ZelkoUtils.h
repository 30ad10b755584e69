#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "game/publisher/analytics/ZelkoLogType.h"

namespace game {

// The publisher's small static services: stored values (always behind the "Zelko_" prefix and
// saved at once), links, language, once-only events and the new-user test.
class ZelkoUtils {
public:
    static bool equalDouble(double a, double b);
    static bool FloatEqual(float a, float b);
    static bool IsCN();

    static void OpenPrivacyURL();
    static void OpenUrl(const std::string& _url);
    static void JoinQQGroup();
    static void OpenReviewURL();
    static void OpenSystemReviewPop();
    static void OpenMoreGames();

    static void InitTenjinFirst();
    static void LogFirstEvent(ZelkoLogType _logType, const std::string& _eventKey);
    // True while the first login lies less than 1440 minutes back.
    static bool isNewUser();

    static int GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue);
    static void SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue);
    static std::string GetPlayerPrefsStringByKey(const std::string& _key, const std::string& _defaultValue);
    static void SavePlayerPrefsStringByKeyValue(const std::string& _key, const std::string& _newValue);
    static bool IfFirstCheckPlayerPrefs(const std::string& _key);
    // Dates are stored as "yyyy-MM-dd HH:mm:ss", whatever the device's regional format.
    static void SaveCurrTime2PlayerPrefs(const std::string& _key);
    static void SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key, const std::string& _dateStr);
    // 1990-01-01 00:00:00 for a key never written (and, with a warning, for text that is no date).
    static eng::DateTime GetDateTimeFromPlayerPrefs(const std::string& _key);
};

}  // namespace game
