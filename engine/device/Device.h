#pragma once
#include <string>

namespace eng {

// What the game may ask of the device it runs on.
class Device {
public:
    static const std::string& BuildId();
    static void SetBuildId(std::string pBuildId);
    // Where saved data lives (preferences, event log).
    static const std::string& DataDirectory();
    static void SetDataDirectory(std::string pDirectory);
    static bool IsHeadless();
    static void SetHeadless(bool pHeadless);
};

}  // namespace eng
