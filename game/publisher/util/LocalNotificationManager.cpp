/*
 * Keeps a list of reminders that is rebuilt each time the application loses focus and emptied when
 * it comes back. A rebuild adds seven entries: one for the next day, then one a day on days two to
 * seven after today, alternating between two message lists. Each text is drawn at random from a
 * configured list in Chinese or English, following the device language. The outcome is the
 * prepared list and the log.
 */
#include "game/publisher/util/LocalNotificationManager.h"

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "game/publisher/util/StaticOtherConfig.h"

namespace game {

namespace {

constexpr std::int64_t DAY_SECONDS = 24 * 60 * 60;

// Keeps the date of pNow and replaces only the time, so the result can lie earlier than pNow; the
// callers add whole days to move it into the future.
eng::DateTime TodayAt(const eng::DateTime& pNow, int pHour, int pMinute) {
    eng::DateTime t = pNow;
    t.Hour = pHour;
    t.Minute = pMinute;
    t.Second = 0;
    return t;
}

// Empty pieces are kept, so n separators give n + 1 pieces and the result has at least one
// element. The separator must not be empty, or the search would match at the same place forever.
std::vector<std::string> Split(const std::string& pText, const std::string& pSeparator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = pText.find(pSeparator, start)) != std::string::npos; start = at + pSeparator.size())
        pieces.push_back(pText.substr(start, at - start));
    pieces.push_back(pText.substr(start));
    return pieces;
}

}  // namespace

void LocalNotificationManager::Awake() { eng::Log::Info("register apns first"); }

void LocalNotificationManager::OnApplicationFocus(bool hasFocus) {
    // Clearing comes first for both directions, so leaving the game repeatedly does not pile up
    // duplicate reminders.
    ClearAll();
    if (!hasFocus) LocalAddCommonLocalNotifications();
}

void LocalNotificationManager::ClearAll() {
    eng::Log::Info("Clear all local notifications");
    mPrepared.clear();
}

void LocalNotificationManager::LocalAddCommonLocalNotifications() {
    const eng::DateTime now = eng::LocalClock::Now();
    // From 06:00 to 22:59 the reminder comes exactly one day later at the same clock time. Outside
    // those hours it moves to the configured time on the next date: leaving on the 10th at 23:30
    // gives the 11th at 22:00.
    const eng::DateTime morrow = (now.Hour < 6 || now.Hour > 22)
                                     ? TodayAt(now, StaticOtherConfig::MorrowHourNum, StaticOtherConfig::MorrowMinuteNum)
                                           .AddSeconds(DAY_SECONDS)
                                     : now.AddSeconds(DAY_SECONDS);
    AddLocalNotification(getRandomString(0), morrow);
    const eng::DateTime at357 = TodayAt(now, StaticOtherConfig::Day357HourNum, StaticOtherConfig::Day357MinuteNum);
    for (int days : {2, 4, 6}) AddLocalNotification(getRandomString(1), at357.AddSeconds(days * DAY_SECONDS));
    const eng::DateTime at468 = TodayAt(now, StaticOtherConfig::Day468HourNum, StaticOtherConfig::Day468MinuteNum);
    // These offsets fill the gaps left by 2, 4 and 6 above, so no two of the six reminders share a
    // date.
    for (int days : {3, 5, 7}) AddLocalNotification(getRandomString(2), at468.AddSeconds(days * DAY_SECONDS));
}

void LocalNotificationManager::AddLocalNotification(const std::string& _pushInfo, const eng::DateTime& _time) {
    // This desktop has no notification service: the log shows what a phone would schedule.
    mPrepared.push_back(PreparedNotification{_pushInfo, _time.Format()});
    eng::Log::Info("[LocalNotificationManager] reminder at " + mPrepared.back().FireTime + ": " + _pushInfo);
}

std::string LocalNotificationManager::getRandomString(int _indexFlg) {
    const bool cn = isChinese();
    const char* text = "";
    switch (_indexFlg) {
        case 0: text = cn ? StaticOtherConfig::MorrowMsgCN : StaticOtherConfig::MorrowMsgEN; break;
        case 1: text = cn ? StaticOtherConfig::Day357MsgCN : StaticOtherConfig::Day357MsgEN; break;
        case 2: text = cn ? StaticOtherConfig::Day468MsgCN : StaticOtherConfig::Day468MsgEN; break;
        default: break;
    }
    // Even an empty text splits into one piece, so an unknown list number still leaves an index to
    // draw and returns "".
    const std::vector<std::string> pieces = Split(text, "|||");
    // Only the player's phone ever shows the text: leaving the game must not change its draws.
    return pieces[static_cast<size_t>(eng::Random::PresentationRange(0, static_cast<int>(pieces.size())))];
}

bool LocalNotificationManager::isChinese() {
    const eng::SystemLanguage lang = eng::Device::GetSystemLanguage();
    return lang == eng::SystemLanguage::Chinese || lang == eng::SystemLanguage::ChineseSimplified ||
           lang == eng::SystemLanguage::ChineseTraditional;
}

}  // namespace game
