#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the game may ask of the device it runs on. Start-up fills it from the command line; tests set
// what they need. Runtime::Reset leaves it alone.
class Device {
public:
    // Unique per build of the application: a new one means the application was updated.
    static const std::string& BuildId();
    static void SetBuildId(std::string pBuildId);
    // The application's version as players see it ("0.1.0"); many builds share one.
    static const std::string& AppVersion();
    static void SetAppVersion(std::string pVersion);
    // Where saved data lives (preferences).
    static const std::string& DataDirectory();
    static void SetDataDirectory(std::string pDirectory);
    // Where the game's state lives (the event log, replays): the data folder unless set.
    static const std::string& StateDirectory();
    static void SetStateDirectory(std::string pDirectory);
    static bool IsHeadless();
    static void SetHeadless(bool pHeadless);

    // The language from the language code given (--lang), else from the environment (LC_ALL,
    // LC_MESSAGES, LANG, in that order of precedence).
    static SystemLanguage GetSystemLanguage();
    // "zh", "zh-Hans", "zh_TW.UTF-8", "en-US", "ja", ...; empty goes back to the environment.
    static void SetLanguageCode(std::string pCode);
    static SystemLanguage LanguageFromCode(std::string_view pCode);
    // The language's name as the game compares it: "Chinese", "ChineseSimplified", "English", ...
    static const char* LanguageName(SystemLanguage pLanguage);

    // "Linux PC" unless set.
    static const std::string& DeviceModel();
    static void SetDeviceModel(std::string pModel);

    // Pixels of the screen (the window); the reference portrait size headless.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int pWidth, int pHeight);

    // Reachable over the local network unless offline.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability pReachability);
    static void SetOffline(bool pOffline);

    // The same setting as Time's.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int pFramesPerSecond);

    // Opens a web address with the desktop's handler: the address is one argument of xdg-open, run
    // without a shell. Only http, https and the app deep-link schemes added here are opened;
    // anything else is refused with a warning. Headless, only a log line. False when refused.
    static bool OpenURL(const std::string& pUrl);
    // What opens an accepted address instead of xdg-open (a browser's new tab); nullptr: xdg-open.
    using LinkOpener = void (*)(const std::string& pUrl);
    static void SetLinkOpener(LinkOpener pOpener);
    static void AddDeepLinkScheme(std::string pScheme);
    static void ClearDeepLinkSchemes();
    // Every address accepted by OpenURL, in order (headless or not).
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();
};

}  // namespace eng
