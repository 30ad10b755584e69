#pragma once
#include <string>

namespace game {

// The few device facts the publisher layer asks for, in one place.
class ZelkoDevice {
public:
    static bool IsNetworkReachable();
    // The system language's English name ("Chinese", "ChineseSimplified", "English", ...).
    static std::string SystemLanguageName();
    static std::string DeviceModel();
    static int ScreenWidth();
    static int ScreenHeight();
    static void OpenURL(const std::string& pUrl);
};

}  // namespace game
