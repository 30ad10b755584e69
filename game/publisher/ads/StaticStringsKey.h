/*
 * Gathers the publisher's identifiers in one class of static members that needs no instance.
 * Configured values are functions returning a reference to a std::string and are looked up at run
 * time, while fixed ones are compile-time constants, so changing those takes a rebuild.
 */
#pragma once
#include <string>

namespace game {

// The publisher's settings: ad unit ids and keys, analytics keys, links. The configured values
// come from settings.json (secrets also from the environment); the switches and unused ids are fixed.
class StaticStringsKey {
public:
    static const std::string& IntersUnitId();
    // A second name for the same value: it forwards to IntersUnitId(), so the two cannot drift
    // apart. ZELKO_SDK_REWARDID does the same for the video id.
    static const std::string& ZELKO_SDK_INTERID() { return IntersUnitId(); }
    static const std::string& RewardVideoUnitId();
    static const std::string& ZELKO_SDK_REWARDID() { return RewardVideoUnitId(); }
    static const std::string& MediationSdkKey();
    static const std::string& GADValue();

    // Being constexpr, these can be tested at compile time, but settings.json cannot change them.
    static constexpr bool BannerSwitch = false;
    static constexpr bool InterSwitch = true;
    static constexpr bool RewardSwitch = true;
    static constexpr bool NativeSwitch = false;
    static constexpr bool SplashSwitch = true;

    // These are const char* and not std::string, so == between two of them compares pointers and
    // not text.
    static constexpr const char* NativeUnitId = "";
    static constexpr const char* OpenscreenId = "";
    static constexpr const char* NativeBannerUnitId = "";
    static constexpr const char* ZELKO_SDK_BANNERID = "";
    static constexpr const char* ZELKO_SDK_NATIVEID = "";
    static constexpr const char* ZELKO_SDK_SPLASHID = "";
    static constexpr const char* ZELKO_SDK_APPID = "";
    static constexpr const char* ZELKO_SDK_APPKEY = "";
    static constexpr const char* TOPON_APPID = "";
    static constexpr const char* TOPON_APPKEY = "";

    // Functions and not constants, because the values are read from the settings when asked for.
    static const std::string& UMENG_APPKEY();
    static const std::string& UMENG_CHANNELID();
    static const std::string& GA_gameKey();
    static const std::string& GA_secretKey();
    static const std::string& TENJIN_KEY();

    static const std::string& APPLE_APP_ID();
    static const std::string& REVIEW_URL();
    static const std::string& PRIVACY_URL();
    static const std::string& QQ_GROUP_URL();
    static const std::string& APPLICATION_ID();

    static constexpr const char* BunldId_CN = "";
    static constexpr const char* BunldId_US = "";
    static constexpr const char* ScriptingDefineSymbols_CN = ";";
    static constexpr const char* ScriptingDefineSymbols_US = "";
};

}  // namespace game
