/*
 * Gathers the publisher's comparisons, link openers, once-only events and the new-user test as
 * static functions. Lasting state goes through the stored-value functions of the same class, and
 * links leave through ZelkoDevice. The new-user test only reads the first login time, so something
 * else must store it.
 */
#include "game/publisher/util/ZelkoUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/publisher/ads/StaticStringsKey.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/ZelkoDevice.h"
#include "game/publisher/util/ZelkoText.h"

namespace game {

bool ZelkoUtils::equalDouble(double a, double b) {
    const double d = a - b;
    return d > -0.000001 && d < 0.000001;
}

// The tolerance is absolute. Near 100 neighbouring floats already lie about 0.0000076 apart, so at
// that size only identical values pass.
bool ZelkoUtils::FloatEqual(float a, float b) {
    const float d = a - b;
    return d > -0.000001f && d < 0.000001f;
}

// Looks for "chinese" anywhere in the lowercased name, so "Chinese" and "ChineseSimplified" both
// count.
bool ZelkoUtils::IsCN() {
    std::string name = ZelkoDevice::SystemLanguageName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("chinese") != std::string::npos;
}

void ZelkoUtils::OpenPrivacyURL() { OpenUrl(StaticStringsKey::PRIVACY_URL()); }

void ZelkoUtils::OpenUrl(const std::string& _url) { ZelkoDevice::OpenURL(_url); }

void ZelkoUtils::JoinQQGroup() { OpenUrl(StaticStringsKey::QQ_GROUP_URL()); }

void ZelkoUtils::OpenReviewURL() {
    // The review link already names the product; the application id rides along as its own
    // query parameter so the link stays valid.
    std::string url = StaticStringsKey::REVIEW_URL();
    // Picks the joining character by whether the link already has a query: "page" becomes
    // "page?bundle=id" and "page?a=1" becomes "page?a=1&bundle=id". Without an application id the
    // link stays as it is.
    if (!StaticStringsKey::APPLICATION_ID().empty())
        url += std::string(url.find('?') == std::string::npos ? "?" : "&") + "bundle=" +
               StaticStringsKey::APPLICATION_ID();
    eng::Log::Info("[ZelkoUtils] OpenReviewURL : " + url);
    OpenUrl(url);
}

void ZelkoUtils::OpenSystemReviewPop() { eng::Log::Info("游戏内跳出评价"); }

void ZelkoUtils::OpenMoreGames() {}

void ZelkoUtils::InitTenjinFirst() {
    ZelkoAnalyticsManager::Instance()->InitTenjinInner();
    SavePlayerPrefsIntByKeyValue(StaticStringsPlayerPrefs::HasInitTenjinFirst, 1);
}

// The event key doubles as the storage key, so it must not match a key used for another stored
// value. The mark is saved before the event is logged.
void ZelkoUtils::LogFirstEvent(ZelkoLogType _logType, const std::string& _eventKey) {
    if (IfFirstCheckPlayerPrefs(_eventKey)) ZelkoAnalyticsManager::Instance()->LogEvent(_logType, _eventKey);
}

bool ZelkoUtils::isNewUser() {
    const std::string stored = GetPlayerPrefsStringByKey(StaticStringsPlayerPrefs::FirstLoginTime, "");
    if (stored.empty()) {
        eng::Log::Info("存的值为空，为新用户");
        return true;
    }
    const eng::DateTime now = eng::LocalClock::Now();
    eng::Log::Info("读取出来的值： " + stored + " ， 现在的时间值：" + now.Format());
    const auto first = eng::DateTime::Parse(stored);
    if (!first) {
        // Counting an unreadable record as new would keep first-day rewards going forever.
        eng::Log::Warning("[ZelkoUtils] FirstLoginTime \"" + stored + "\" is not a date; the user counts as not new");
        return false;
    }
    // A first login 86340 seconds ago gives 1439 minutes and still counts as new; 86400 seconds
    // give 1440 and do not. If the clock was set back the result is negative, which also counts as
    // new.
    const double minutes = static_cast<double>(now.ToSeconds() - first->ToSeconds()) / 60.0;
    eng::Log::Info("timeSpan.Seconds : " + ZelkoText::Double(minutes));
    if (minutes >= 1440.0) {
        eng::Log::Info("不是新用户了");
        return false;
    }
    eng::Log::Info("是新用户");
    return true;
}

}  // namespace game
