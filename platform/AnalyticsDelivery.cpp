/*
 * Takes analytics records through memory into an on-disk outbox and posts them to the collector
 * batch by batch. Open() must set mConfigured first; without it Store() discards what it is given.
 * Store() and SendOne() both pass through StoreHeld(), which opens the outbox if need be and
 * empties mHeld into it. SendOne() then peeks at the oldest batch and posts it, and the answer
 * decides between Forget(), which deletes it, and Retry(), which leaves it in place. A locked
 * outbox and a failing collector draw on the same mBackoff.
 */
#include "platform/AnalyticsDelivery.h"

#include <algorithm>

namespace platform {

namespace {

AnalyticsDelivery::Clock::duration Seconds(double pSeconds) {
    return std::chrono::duration_cast<AnalyticsDelivery::Clock::duration>(std::chrono::duration<double>(std::max(0.0, pSeconds)));
}

// 408 and 429 speak of the moment, not of the batch, so a later try may succeed: 400 or 404 gives
// true, 429 or 503 false.
bool RefusedForGood(long pStatus) { return pStatus >= 400 && pStatus < 500 && pStatus != 408 && pStatus != 429; }

}  // namespace

AnalyticsDelivery::AnalyticsDelivery(const NetworkOptions& pOptions, HttpClient& pHttp, LogSink pLog)
    : mOptions(pOptions),
      mHttp(pHttp),
      mLog(std::move(pLog)),
      mBackoff(pOptions.BackoffBaseSeconds, pOptions.BackoffMaxSeconds) {}

bool AnalyticsDelivery::Open() {
    if (mOptions.AnalyticsEndpoint.empty() || mOptions.DataDirectory.empty()) return false;
    if (!mOptions.AnalyticsToken.empty() && !HttpClient::IsPrivateChannel(mOptions.AnalyticsEndpoint)) {
        mLog(eng::LogLevel::Error, "[AnalyticsSender] the analytics token would travel in clear over plain http; "
                                   "nothing is sent (use an https address); events are kept in analytics.jsonl only");
        return false;
    }
    // Set before OpenOutbox(), which gives up at once without it. It stays set when the file is
    // merely locked, so later calls try again.
    mConfigured = true;
    return OpenOutbox();
}

bool AnalyticsDelivery::OpenOutbox() {
    if (mOutbox.IsOpen()) return true;
    if (!mConfigured) return false;
    std::string error;
    bool movedAside = false;
    if (!mOutbox.Open(mOptions.DataDirectory, error, movedAside)) {
        // A lock can pass, so mConfigured and mHeld are left alone; any other failure switches
        // delivery off below, and Store() then discards later records.
        if (mOutbox.WasBusy()) {
            ReportLocked();
            return false;
        }
        mLog(eng::LogLevel::Error, "[AnalyticsSender] " + error + "; events are kept in analytics.jsonl only");
        mConfigured = false;
        mHeld.clear();
        return false;
    }
    if (movedAside)
        mLog(eng::LogLevel::Warning, std::string("[AnalyticsSender] the outbox was damaged; it was moved aside as ") +
                                         EventOutbox::FILE_NAME + ".damaged and a new one started");
    // Records left from an earlier run count too, so HasWaiting() can be true before any new event
    // arrives.
    mStats.Waiting = mOutbox.Count() + static_cast<std::int64_t>(mHeld.size());
    return true;
}

// mLocked is cleared only by a successful append in StoreHeld(), so repeated tries under one lock
// log a single warning.
void AnalyticsDelivery::ReportLocked() {
    if (!mLocked)
        mLog(eng::LogLevel::Warning, std::string("[AnalyticsSender] ") + EventOutbox::FILE_NAME +
                                         " is locked by another program; events wait in memory and it is tried again");
    mLocked = true;
}

void AnalyticsDelivery::Close() {
    if (!mHeld.empty())
        mLog(eng::LogLevel::Warning, "[AnalyticsSender] " + std::string(EventOutbox::FILE_NAME) + " stayed locked; " +
                                         std::to_string(mHeld.size()) + " events are kept in analytics.jsonl only");
    mHeld.clear();
    mOutbox.Close();
}

void AnalyticsDelivery::Store(std::vector<std::string>& pRecords) {
    if (!mConfigured) {
        pRecords.clear();  // they are in analytics.jsonl; kept here they would only pile up
        return;
    }
    for (std::string& r : pRecords) mHeld.push_back(std::move(r));
    pRecords.clear();
    // Held while the outbox is locked, within the outbox's own bound.
    const auto bound = static_cast<size_t>(std::max<std::int64_t>(1, mOptions.MaxOutboxEvents));
    // With a bound of 1000, 990 held and 30 new make 1020, so the 20 at the front, the oldest, go.
    if (mHeld.size() > bound) {
        const auto dropped = static_cast<std::int64_t>(mHeld.size() - bound);
        mHeld.erase(mHeld.begin(), mHeld.begin() + dropped);
        mStats.Overflowed += dropped;
        mOverflowEpisode += dropped;
    }
    StoreHeld();
}

bool AnalyticsDelivery::StoreHeld() {
    // Comes before the empty check so that true also means the outbox is open, which SendOne()
    // needs for its Peek().
    if (!OpenOutbox()) return false;
    if (mHeld.empty()) return true;
    if (!mOutbox.Append(mHeld)) {
        if (mOutbox.WasBusy()) {
            ReportLocked();
            // The larger of the two, not the sum: Waiting may already include the held records,
            // and each failed try would count them again.
            mStats.Waiting = std::max<std::int64_t>(mStats.Waiting, static_cast<std::int64_t>(mHeld.size()));
            return false;
        }
        mLog(eng::LogLevel::Error, "[AnalyticsSender] cannot write to the outbox; " + std::to_string(mHeld.size()) +
                                       " events are kept in analytics.jsonl only");
        mHeld.clear();
        return false;
    }
    if (mLocked) mLog(eng::LogLevel::Info, "[AnalyticsSender] the outbox takes events again");
    mLocked = false;
    mStats.Stored += static_cast<std::int64_t>(mHeld.size());
    mHeld.clear();
    mStats.Waiting = mOutbox.Count();
    // Trimmed after the append, so the newest records survive: a limit of 1000 with 1005 stored
    // drops the 5 oldest.
    if (mStats.Waiting > mOptions.MaxOutboxEvents) {
        const std::int64_t dropped = mOutbox.TrimTo(mOptions.MaxOutboxEvents);
        mStats.Overflowed += dropped;
        mOverflowEpisode += dropped;
        mStats.Waiting = mOutbox.Count();
    }
    return true;
}

void AnalyticsDelivery::ReportOverflow() {
    if (mOverflowEpisode == 0) return;
    mLog(eng::LogLevel::Warning, "[AnalyticsSender] the outbox was full: the " + std::to_string(mOverflowEpisode) +
                                     " oldest events were dropped");
    mOverflowEpisode = 0;
}

// Runs only once the collector has answered, so a crash before the delete can send the batch twice
// but does not lose it. A refusal resets the wait as well, since the collector did answer.
void AnalyticsDelivery::Forget(const EventOutbox::Batch& pBatch) {
    mOutbox.RemoveThrough(pBatch.LastId);
    mStats.Waiting = mOutbox.Count();
    mBackoff.Reset();
}

AnalyticsDelivery::Attempt AnalyticsDelivery::Retry(const HttpResponse& pResponse, const std::string& pWhy) {
    // With a delay of 4 s, a Retry-After of 120 and a cap of 60, the wait is 60; with a
    // Retry-After of 0 it stays 4.
    double wait = mBackoff.NextDelay();
    // Retry-After is a floor, not a replacement: never sooner than the collector asked, and a
    // collector that keeps answering "Retry-After: 0" still gets the growing wait, not a busy loop.
    if (pResponse.RetryAfterSeconds)
        wait = std::max(wait, std::min(*pResponse.RetryAfterSeconds, mOptions.RetryAfterMaxSeconds));
    if (!mOutage) {
        mOutage = true;
        mLog(eng::LogLevel::Warning, "[AnalyticsSender] " + pWhy + "; events wait in the outbox and are sent later");
    }
    return {false, Clock::now() + Seconds(wait)};
}

AnalyticsDelivery::Attempt AnalyticsDelivery::SendOne(const HttpRequest& pHooks, double pTimeoutSeconds) {
    // A locked outbox is asked again after a growing wait, as a collector that does not answer.
    if (!StoreHeld()) return {false, Clock::now() + Seconds(mBackoff.NextDelay())};
    const EventOutbox::Batch batch = mOutbox.Peek(mOptions.MaxBatchEvents, mOptions.MaxBatchBytes);
    // StoreHeld() has emptied mHeld by now, so zeroing Waiting turns HasWaiting() false.
    if (batch.Records.empty()) {
        mStats.Waiting = 0;
        return {false, Clock::now()};
    }
    HttpRequest request = pHooks;
    request.Post = true;
    request.Url = mOptions.AnalyticsEndpoint;
    request.Headers = {"Content-Type: application/json"};
    if (!mOptions.AnalyticsToken.empty()) request.Headers.push_back("Authorization: Bearer " + mOptions.AnalyticsToken);
    request.Body = batch.Body;
    // At least 1 ms, so a tiny or negative time does not become zero or less. Connecting is capped
    // by the whole: 2 s in all with a 5 s connect limit gives 2000 for both.
    request.TimeoutMs = static_cast<long>(std::max(1.0, pTimeoutSeconds * 1000.0));
    request.ConnectTimeoutMs = std::min(request.TimeoutMs, static_cast<long>(mOptions.ConnectTimeoutSeconds * 1000.0));
    request.MaxResponseBytes = mOptions.MaxReplyBytes;
    ++mStats.Attempts;
    const HttpResponse response = mHttp.Send(request);

    // An answer too long to read still has its status: only the body is cut.
    const bool answered = response.Status != 0 &&
                          (response.Error == HttpResponse::Failure::None || response.Error == HttpResponse::Failure::TooLarge);
    if (!answered) {
        // An abort says nothing about the collector: the batch stays, the wait does not grow and
        // no outage is reported.
        if (response.Error == HttpResponse::Failure::Aborted) return {false, Clock::now()};
        const char* kind = response.Error == HttpResponse::Failure::Tls       ? "a TLS failure"
                           : response.Error == HttpResponse::Failure::Timeout ? "no answer in time"
                           : response.Error == HttpResponse::Failure::Connect ? "no connection"
                                                                              : "a transfer failure";
        return Retry(response, std::string("the collector cannot be reached (") + kind + ": " + response.ErrorText + ")");
    }
    if (response.Status >= 200 && response.Status < 300) {
        mStats.Delivered += static_cast<std::int64_t>(batch.Records.size());
        Forget(batch);
        if (mOutage) mLog(eng::LogLevel::Info, "[AnalyticsSender] the collector takes events again");
        mOutage = false;
        ReportOverflow();
        return {true, Clock::now()};
    }
    // Kept, the batch would block those behind it. Delivered is true here too because the queue
    // moved on; mOutage is untouched, so only a 2xx announces a recovery.
    if (RefusedForGood(response.Status)) {
        mStats.Refused += static_cast<std::int64_t>(batch.Records.size());
        Forget(batch);
        mLog(eng::LogLevel::Warning, "[AnalyticsSender] the collector refused a batch of " +
                                         std::to_string(batch.Records.size()) + " events for good (HTTP " +
                                         std::to_string(response.Status) + "); they are dropped");
        return {true, Clock::now()};
    }
    return Retry(response, "the collector answered HTTP " + std::to_string(response.Status));
}

}  // namespace platform
