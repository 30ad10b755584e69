#pragma once
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// Prepares the reminder notifications whenever the player leaves the application. The start-up
// scene makes it, and it lives for the whole run.
class LocalNotificationManager : public ZelkoSingletonComponent<LocalNotificationManager> {
public:
    struct PreparedNotification {
        std::string Text;
        std::string FireTime;  // "yyyy-MM-dd HH:mm:ss"
    };

    void Awake() override;
    void Init() {}
    // The application gained (true) or lost (false) focus; minimising counts as losing it.
    void OnApplicationFocus(bool hasFocus) override;
    void LocalAddCommonLocalNotifications();
    void AddLocalNotification(const std::string& _pushInfo, const eng::DateTime& _time);
    // One text of reminder list 0, 1 or 2 in the device's language; "" for another list.
    std::string getRandomString(int _indexFlg);
    static bool isChinese();

    // What the device's notification service holds now.
    const std::vector<PreparedNotification>& Prepared() const { return mPrepared; }

private:
    void ClearAll();
    std::vector<PreparedNotification> mPrepared;
};

}  // namespace game
