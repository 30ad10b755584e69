#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/EventOutbox.h"
#include "platform/HttpClient.h"
#include "platform/NetworkOptions.h"
#include "platform/NetworkStats.h"
#include "platform/RetryBackoff.h"

namespace platform {

// Moves records from the outbox to the collector, one batch at a time and in order, on the network
// worker's thread. A batch leaves the outbox only on a 2xx (delivered) or a 4xx other than 408 and
// 429 (refused for good, one warning); anything else keeps it for a later attempt.
class AnalyticsDelivery {
public:
    using Clock = std::chrono::steady_clock;
    // Lines for the engine's log, handed to the game's thread.
    using LogSink = std::function<void(eng::LogLevel, std::string)>;

    AnalyticsDelivery(const NetworkOptions& pOptions, HttpClient& pHttp, LogSink pLog);

    // Opens the outbox when an endpoint is set; false when there is none, it cannot be kept, or
    // another program keeps it locked (then it is tried again at every later Store and send).
    bool Open();
    // What is still held in memory is said, once, and dropped (it is in analytics.jsonl).
    void Close();
    bool Enabled() const { return mConfigured; }

    // Into the outbox, dropping the oldest beyond the bound. While another program keeps the
    // outbox locked the records wait in memory, in order, within the same bound.
    void Store(std::vector<std::string>& pRecords);
    bool HasWaiting() const { return mStats.Waiting > 0 || !mHeld.empty(); }

    struct Attempt {
        bool Delivered = false;  // the batch left the outbox (taken or refused)
        Clock::time_point Next;  // when the next batch may go
    };
    // Posts the oldest batch; pHooks carries the abort test and the work to do while waiting.
    Attempt SendOne(const HttpRequest& pHooks, double pTimeoutSeconds);
    // The one warning of a full outbox, once its episode is over: how many records went.
    void ReportOverflow();

    const NetworkStats& Stats() const { return mStats; }

private:
    bool OpenOutbox();
    // The held records into the outbox; false while it cannot take them.
    bool StoreHeld();
    void ReportLocked();
    Attempt Retry(const HttpResponse& pResponse, const std::string& pWhy);
    void Forget(const EventOutbox::Batch& pBatch);

    const NetworkOptions& mOptions;
    HttpClient& mHttp;
    LogSink mLog;
    EventOutbox mOutbox;
    bool mConfigured = false;        // an endpoint is set and the outbox is wanted
    bool mLocked = false;            // another program keeps the outbox locked; said once
    std::vector<std::string> mHeld;  // records not yet in the outbox, oldest first
    RetryBackoff mBackoff;
    NetworkStats mStats;
    std::int64_t mOverflowEpisode = 0;  // dropped since the last warning
    bool mOutage = false;               // a failure was reported and no batch went since
};

}  // namespace platform
