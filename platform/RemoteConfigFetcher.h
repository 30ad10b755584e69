#pragma once
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "platform/HttpClient.h"
#include "platform/NetworkOptions.h"
#include "platform/RemoteConfigSource.h"

namespace platform {

// Fetches the remote configuration on the network worker's thread. A valid answer replaces
// DATA_DIR/remote_config.json atomically (the game's thread then reads it as it reads the file at
// start-up); anything else leaves the cache alone. The last ETag is kept beside the cache so an
// unchanged configuration costs a 304.
class RemoteConfigFetcher {
public:
    // The file the game's thread reads its live values from.
    static constexpr const char* CACHE_FILE = RemoteConfigSource::FILE_NAME;
    static constexpr const char* ETAG_FILE = "remote_config.etag";

    using LogSink = std::function<void(eng::LogLevel, std::string)>;

    RemoteConfigFetcher(const NetworkOptions& pOptions, HttpClient& pHttp, LogSink pLog);
    bool Enabled() const { return !mOptions.RemoteConfigUrl.empty() && !mOptions.DataDirectory.empty(); }

    // True when a new configuration was cached.
    bool Fetch(const HttpRequest& pHooks);

private:
    bool WriteCache(const std::string& pText, const std::string& pETag);
    void Fail(const std::string& pWhy);
    void Ignore(const std::string& pProblem);

    const NetworkOptions& mOptions;
    HttpClient& mHttp;
    LogSink mLog;
    std::string mETag;
    std::string mIgnored;   // the problem of the last invalid answer, warned about once
    bool mFailing = false;  // a failure to reach the source was reported and no answer came since
};

}  // namespace platform
