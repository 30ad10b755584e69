#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What the network worker is told at start. Only the addresses and the token come from settings;
// the limits are the shipped ones, and tests shorten the waits.
struct NetworkOptions {
    std::string DataDirectory;
    std::string AnalyticsEndpoint;  // empty: no event leaves the machine
    std::string AnalyticsToken;     // secret; sent as a bearer token, never logged
    std::string RemoteConfigUrl;    // empty: only the cached file is read
    bool Offline = false;

    std::int64_t MaxOutboxEvents = 10000;
    size_t MaxBatchEvents = 100;
    size_t MaxBatchBytes = 64 * 1024;
    size_t MaxReplyBytes = 16 * 1024;
    size_t MaxConfigBytes = 1024 * 1024;
    double BackoffBaseSeconds = 1.0;
    double BackoffMaxSeconds = 240.0;
    double RetryAfterMaxSeconds = 600.0;
    double ConfigRefreshSeconds = 300.0;
    double RequestTimeoutSeconds = 10.0;
    double ConnectTimeoutSeconds = 5.0;
    double ExitBudgetSeconds = 2.0;
};

}  // namespace platform
