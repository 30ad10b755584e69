/*
 * Keeps one process-wide record of settings and facts about the machine, which the static
 * accessors read and write. The language is worked out from a code, either the one set or one
 * found in the environment, each time it is asked for. Web addresses pass through a scheme check
 * and a character check, are recorded, and are then logged, handed to an installed opener or given
 * to xdg-open. Setters take effect on the next read.
 */
#include "engine/device/Device.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// The defaults describe a headless desktop with a portrait screen, so code that sets nothing up
// still gets usable answers and opens no real links.
struct DeviceState {
    std::string BuildId = "dev";
    std::string AppVersion = "0.0.0";
    std::string DataDir = ".";
    // Resolved on each read, so a data folder set later is followed as long as this stays empty.
    std::string StateDir;  // empty: the data folder
    bool Headless = true;
    // Empty means the environment decides.
    std::string LanguageCode;
    std::string Model = "Linux PC";
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    NetworkReachability Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> DeepLinkSchemes;
    std::vector<std::string> Opened;
    Device::LinkOpener Opener = nullptr;
};

// Built on the first call, so a setter may run even during static initialisation. Getters hand out
// references into it, so a string reference shows whatever a later setter stores.
DeviceState& State() {
    static DeviceState sState;
    return sState;
}

std::string Lower(std::string_view pText) {
    std::string out(pText);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The scheme of a URL ("https"), lower case; empty when the text does not start with one.
std::string SchemeOf(const std::string& pUrl) {
    const size_t colon = pUrl.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    if (!std::isalpha(static_cast<unsigned char>(pUrl[0]))) return {};
    for (size_t i = 1; i < colon; ++i) {
        const char c = pUrl[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return Lower(std::string_view(pUrl).substr(0, colon));
}

// Starts xdg-open with the address as its only argument and does not wait for it: the child forks
// the opener and exits at once, so no zombie is left and no shell ever sees the address.
void Launch(const std::string& pUrl) {
    const pid_t child = fork();
    if (child < 0) {
        Log::Warning("OpenURL: cannot start xdg-open");
        return;
    }
    if (child == 0) {
        // The grandchild becomes the opener. Its parent exits without waiting, so the system
        // adopts and later reaps it.
        if (fork() == 0) {
            const char* argv[] = {"xdg-open", pUrl.c_str(), nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            // Reached only when execvp fails. _exit rather than exit, so the copied process does
            // not run the game's exit handlers or flush its buffered output a second time.
            _exit(127);
        }
        _exit(0);
    }
    // Reaps the first child, which lives only long enough to fork, so this wait is short however
    // long the opener runs.
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

const std::string& Device::BuildId() { return State().BuildId; }
void Device::SetBuildId(std::string pBuildId) { State().BuildId = std::move(pBuildId); }
const std::string& Device::AppVersion() { return State().AppVersion; }
void Device::SetAppVersion(std::string pVersion) { State().AppVersion = std::move(pVersion); }
const std::string& Device::DataDirectory() { return State().DataDir; }
void Device::SetDataDirectory(std::string pDirectory) { State().DataDir = std::move(pDirectory); }
const std::string& Device::StateDirectory() { return State().StateDir.empty() ? State().DataDir : State().StateDir; }
void Device::SetStateDirectory(std::string pDirectory) { State().StateDir = std::move(pDirectory); }
bool Device::IsHeadless() { return State().Headless; }
void Device::SetHeadless(bool pHeadless) { State().Headless = pHeadless; }

SystemLanguage Device::GetSystemLanguage() {
    // A code that was set wins even when it is not recognised: the result is then Unknown, and the
    // environment is not consulted.
    if (!State().LanguageCode.empty()) return LanguageFromCode(State().LanguageCode);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first filled one decides alone, so LC_ALL=C gives
        // English whatever LANG says.
        if (value && *value) return LanguageFromCode(value);
    }
    return SystemLanguage::English;
}

void Device::SetLanguageCode(std::string pCode) { State().LanguageCode = std::move(pCode); }

SystemLanguage Device::LanguageFromCode(std::string_view pCode) {
    // "zh_TW.UTF-8@x" -> "zh-tw"
    std::string code = Lower(pCode.substr(0, pCode.find_first_of(".@")));
    std::replace(code.begin(), code.end(), '_', '-');
    // "C" and "POSIX" are the plain system locales and name no language.
    if (code.empty() || code == "c" || code == "posix") return SystemLanguage::English;
    const std::string primary = code.substr(0, code.find('-'));
    if (primary == "zh") {
        // Only the bare code stays undecided about the script; any other Chinese code ends up as
        // traditional or simplified.
        if (code == "zh") return SystemLanguage::Chinese;
        // "zh-hant-sg" matches by script, "zh-hk" by its region ending; "zh-cn" matches neither
        // and falls through to simplified.
        if (code.find("hant") != std::string::npos || code.ends_with("-tw") || code.ends_with("-hk") ||
            code.ends_with("-mo"))
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> PRIMARY[] = {
        {"ar", SystemLanguage::Arabic},     {"nl", SystemLanguage::Dutch},     {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},    {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},
        {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
        {"vi", SystemLanguage::Vietnamese},
    };
    // Compares only the part before the first dash, so "pt-br" and "pt-pt" both give Portuguese.
    for (const auto& [name, language] : PRIMARY)
        if (primary == name) return language;
    return SystemLanguage::Unknown;
}

const char* Device::LanguageName(SystemLanguage pLanguage) {
    switch (pLanguage) {
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::Dutch: return "Dutch";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Polish: return "Polish";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Turkish: return "Turkish";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        // Leaves the switch without a default, so compilers that check enum switches can point out
        // a language added without a name.
        case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

const std::string& Device::DeviceModel() { return State().Model; }
void Device::SetDeviceModel(std::string pModel) { State().Model = std::move(pModel); }

int Device::ScreenWidth() { return State().ScreenWidth; }
int Device::ScreenHeight() { return State().ScreenHeight; }
void Device::SetScreenSize(int pWidth, int pHeight) {
    State().ScreenWidth = pWidth;
    State().ScreenHeight = pHeight;
}

NetworkReachability Device::InternetReachability() { return State().Reachability; }
void Device::SetInternetReachability(NetworkReachability pReachability) { State().Reachability = pReachability; }
// Going back online sets the local network, even if the carrier network was set before.
void Device::SetOffline(bool pOffline) {
    State().Reachability =
        pOffline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Passed straight to Time with no copy kept here, so the two cannot drift apart.
int Device::TargetFrameRate() { return Time::TargetFrameRate(); }
void Device::SetTargetFrameRate(int pFramesPerSecond) { Time::SetTargetFrameRate(pFramesPerSecond); }

// True means the address was accepted, not that anything managed to open it.
bool Device::OpenURL(const std::string& pUrl) {
    const std::string scheme = SchemeOf(pUrl);
    const auto& extra = State().DeepLinkSchemes;
    // An empty scheme is ruled out before the lookup, so an empty entry in the list admits
    // nothing.
    const bool allowed = scheme == "http" || scheme == "https" ||
                         (!scheme.empty() && std::find(extra.begin(), extra.end(), scheme) != extra.end());
    // Control characters and spaces never belong in an address; refusing them keeps the opener's
    // argument a single clean token.
    const bool clean = std::none_of(pUrl.begin(), pUrl.end(), [](char c) {
        // Without the cast, bytes of UTF-8 text could be negative and be taken for control
        // characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    if (!allowed || !clean) {
        Log::Warning("OpenURL refused: " + (scheme.empty() ? std::string("no scheme") : "scheme " + scheme));
        return false;
    }
    // Recorded before the headless check, so tests can see accepted addresses without opening
    // them.
    State().Opened.push_back(pUrl);
    // Comes before the opener, which is therefore not called in headless mode.
    if (IsHeadless()) {
        Log::Info("OpenURL " + pUrl);
        return true;
    }
    if (State().Opener)
        State().Opener(pUrl);
    else
        Launch(pUrl);
    return true;
}

void Device::SetLinkOpener(LinkOpener pOpener) { State().Opener = pOpener; }

void Device::AddDeepLinkScheme(std::string pScheme) {
    std::string scheme = Lower(pScheme);
    if (scheme.ends_with("://")) scheme.resize(scheme.size() - 3);
    if (!scheme.empty() && scheme.back() == ':') scheme.pop_back();
    if (std::find(State().DeepLinkSchemes.begin(), State().DeepLinkSchemes.end(), scheme) == State().DeepLinkSchemes.end())
        State().DeepLinkSchemes.push_back(std::move(scheme));
}
void Device::ClearDeepLinkSchemes() { State().DeepLinkSchemes.clear(); }
// The live list, not a copy: a later OpenURL may grow it and invalidate iterators into it.
const std::vector<std::string>& Device::OpenedUrls() { return State().Opened; }
void Device::ClearOpenedUrls() { State().Opened.clear(); }

}  // namespace eng
