/*
 * Keeps one shared settings object and fills it in three stages: the JSON file in the assets
 * folder, then environment variables, then the fill rate override, with a later stage winning over
 * an earlier one. Small readers copy one field each and leave the default standing when an entry
 * is missing or unfit, so one bad entry does not spoil the rest. The first Get triggers the load.
 * Reload, and an override given after that first load, run the whole sequence again.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Resources.h"

namespace platform {

namespace {

Settings sSettings;
bool sLoaded = false;
// Negative means no override. It lives outside sSettings because Load resets that object and would
// otherwise lose it.
double sFillOverride = -1.0;

// A missing field is normal and passes silently; a field of the wrong type is warned about by name
// only, without its value.
void ReadText(const nlohmann::json& pDoc, const char* pField, std::string& pOut) {
    auto it = pDoc.find(pField);
    if (it == pDoc.end()) return;
    if (it->is_string())
        pOut = it->get<std::string>();
    else
        eng::Log::Warning(std::string("[Settings] settings.json: \"") + pField + "\" must be a text; it is ignored");
}

void ReadNumber(const nlohmann::json& pDoc, const char* pField, double pMin, double pMax, double& pOut) {
    auto it = pDoc.find(pField);
    if (it == pDoc.end()) return;
    // The type test must come first, since get<double> throws on a text. Both bounds are allowed:
    // with the range 0 to 1, a rate of 1 is taken, while 1.5 is ignored and the default stays.
    if (it->is_number() && it->get<double>() >= pMin && it->get<double>() <= pMax)
        pOut = it->get<double>();
    else
        eng::Log::Warning(std::string("[Settings] settings.json: \"") + pField + "\" must be a number from " +
                          eng::JsonFile::Preview(pMin) + " to " + eng::JsonFile::Preview(pMax) + "; it is ignored");
}

// Only web addresses: anything else (file://, a typo) would have libcurl read or reach what it
// should not. The value is not echoed: it may hold credentials.
void ReadAddress(const nlohmann::json& pDoc, const char* pField, std::string& pOut) {
    // Read into a local first, so that an unfit address does not reach pOut. A missing field
    // leaves it empty, which passes the test below.
    std::string value;
    ReadText(pDoc, pField, value);
    std::string lower = value.substr(0, 8);
    // The cast matters: tolower is undefined for a negative char, which a UTF-8 byte can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value.empty() || lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        pOut = value;
    else
        eng::Log::Warning(std::string("[Settings] settings.json: \"") + pField +
                          "\" must be an http or https address; it is ignored");
}

void FromEnvironment(const char* pVariable, std::string& pOut) {
    // A variable that is set but empty counts as not set and leaves the file's value.
    if (const char* v = std::getenv(pVariable); v && *v) pOut = v;
}

void Load() {
    // Set even if the file turns out missing or broken, so Get does not try again and repeat the
    // warning on each call.
    sLoaded = true;
    // Start from the defaults, so that a field deleted from the file does not keep its old value
    // after a reload.
    sSettings = Settings{};
    const std::string path = eng::Resources::AssetPath("settings");
    if (eng::Resources::AssetDirectory().empty() || !eng::JsonFile::Exists(path)) {
        eng::Log::Warning("[Settings] no settings.json in the assets folder; ads and analytics run without ids");
    } else {
        std::string error;
        std::optional<nlohmann::json> read = eng::JsonFile::Read(path, error);
        // No text of the file in the message: it holds secrets, and a parser's message quotes
        // what it read last.
        if (read && !read->is_object()) error = "not a JSON object";
        if (!read || !read->is_object()) {
            // Only the part before the first ": " is logged; a message without one, such as "not a
            // JSON object", is kept whole because substr then receives npos.
            eng::Log::Warning("[Settings] " + eng::PrintableText(path, 512) + ": " + error.substr(0, error.find(": ")) +
                              "; it is ignored");
        } else {
            const nlohmann::json& doc = *read;
            ReadText(doc, "IntersUnitId", sSettings.IntersUnitId);
            ReadText(doc, "RewardVideoUnitId", sSettings.RewardVideoUnitId);
            ReadText(doc, "MediationSdkKey", sSettings.MediationSdkKey);
            ReadText(doc, "GADValue", sSettings.GADValue);
            ReadText(doc, "UMENG_APPKEY", sSettings.UMENG_APPKEY);
            ReadText(doc, "UMENG_CHANNELID", sSettings.UMENG_CHANNELID);
            ReadText(doc, "GA_gameKey", sSettings.GA_gameKey);
            ReadText(doc, "GA_secretKey", sSettings.GA_secretKey);
            ReadText(doc, "TENJIN_KEY", sSettings.TENJIN_KEY);
            ReadAddress(doc, "AnalyticsEndpoint", sSettings.AnalyticsEndpoint);
            ReadText(doc, "AnalyticsToken", sSettings.AnalyticsToken);
            ReadAddress(doc, "RemoteConfigUrl", sSettings.RemoteConfigUrl);
            ReadText(doc, "PrivacyUrl", sSettings.PrivacyUrl);
            ReadText(doc, "REVIEW_URL", sSettings.REVIEW_URL);
            ReadText(doc, "APPLE_APP_ID", sSettings.APPLE_APP_ID);
            ReadText(doc, "QQGroupUrl", sSettings.QQGroupUrl);
            ReadText(doc, "LeaderBoardId", sSettings.LeaderBoardId);
            ReadText(doc, "ApplicationId", sSettings.ApplicationId);
            ReadNumber(doc, "AdFillRate", 0.0, 1.0, sSettings.AdFillRate);
            ReadNumber(doc, "AdLatencySeconds", 0.0, 3600.0, sSettings.AdLatencySeconds);
            ReadNumber(doc, "AdWatchSeconds", 0.0, 3600.0, sSettings.AdWatchSeconds);
            ReadNumber(doc, "AdDisplayFailureRate", 0.0, 1.0, sSettings.AdDisplayFailureRate);
        }
    }
    // Runs after the file and also without one, so secrets can come from the environment alone.
    FromEnvironment("GRIDLEGION_MEDIATION_KEY", sSettings.MediationSdkKey);
    FromEnvironment("GRIDLEGION_EVENT_ANALYTICS_KEY", sSettings.UMENG_APPKEY);
    FromEnvironment("GRIDLEGION_GAME_ANALYTICS_KEY", sSettings.GA_gameKey);
    FromEnvironment("GRIDLEGION_GAME_ANALYTICS_SECRET", sSettings.GA_secretKey);
    FromEnvironment("GRIDLEGION_ATTRIBUTION_KEY", sSettings.TENJIN_KEY);
    FromEnvironment("GRIDLEGION_ANALYTICS_TOKEN", sSettings.AnalyticsToken);
    // Comes last to win over the file. Zero is a real override, and 1.7 is cut to 1.
    if (sFillOverride >= 0.0) sSettings.AdFillRate = sFillOverride > 1.0 ? 1.0 : sFillOverride;
}

}  // namespace

const Settings& Settings::Get() {
    if (!sLoaded) Load();
    // The reference stays valid across reloads, but the values behind it change, so copy a value
    // that must stay fixed.
    return sSettings;
}

void Settings::Reload() { Load(); }

void Settings::SetAdFillOverride(double pFill) {
    sFillOverride = pFill;
    // Before the first load, storing the value is enough. Afterwards a full load is needed,
    // because a negative value must bring back the file's rate, which an earlier override has
    // replaced.
    if (sLoaded) Load();
}

}  // namespace platform
