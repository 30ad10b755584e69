#pragma once
#include <string>

namespace platform {

// The publisher settings from ASSETS/settings.json. Each secret may instead come from an
// environment variable, which wins over the file. Secret values never reach a log line or an error.
struct Settings {
    // Ads.
    std::string IntersUnitId;
    std::string RewardVideoUnitId;
    std::string MediationSdkKey;  // secret: GRIDLEGION_MEDIATION_KEY
    std::string GADValue;
    // Analytics.
    std::string UMENG_APPKEY;     // secret: GRIDLEGION_EVENT_ANALYTICS_KEY
    std::string UMENG_CHANNELID;
    std::string GA_gameKey;       // secret: GRIDLEGION_GAME_ANALYTICS_KEY
    std::string GA_secretKey;     // secret: GRIDLEGION_GAME_ANALYTICS_SECRET
    std::string TENJIN_KEY;       // secret: GRIDLEGION_ATTRIBUTION_KEY
    // The network services; empty addresses keep everything on the machine. An address may hold
    // credentials, so it is never logged either.
    std::string AnalyticsEndpoint;  // http or https address the event batches are posted to
    std::string AnalyticsToken;     // secret: GRIDLEGION_ANALYTICS_TOKEN; sent as a bearer token
    std::string RemoteConfigUrl;    // http or https address of the remote configuration
    // Links and ids.
    std::string PrivacyUrl;
    std::string REVIEW_URL;
    std::string APPLE_APP_ID;
    std::string QQGroupUrl;
    std::string LeaderBoardId;
    std::string ApplicationId;
    // The simulated ad network.
    double AdFillRate = 1.0;          // share of loads that succeed
    double AdLatencySeconds = 0.5;    // from a load to its answer
    double AdWatchSeconds = 3.0;      // how long a shown ad stays up
    double AdDisplayFailureRate = 0.0;

    // Loaded on first use.
    static const Settings& Get();
    // Reads the file again (and the environment).
    static void Reload();
    // --ad-fill: replaces the file's fill rate; a negative value keeps the file's.
    static void SetAdFillOverride(double pFill);
};

}  // namespace platform
