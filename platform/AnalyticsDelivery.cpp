/*
 * Moves event records into a stored outbox and posts them to a collector in batches. Open comes
 * first, since Store discards records while the outbox is closed. SendOne reads a batch without
 * removing it; Forget takes it out only once the collector has accepted it or refused it for good,
 * and otherwise it waits for another attempt. The returned Attempt says whether the batch was
 * settled and from when the next try may start. Statistics, backoff and the outage flag carry over
 * between attempts.
 */
#include "platform/AnalyticsDelivery.h"

#include <algorithm>

namespace platform {

namespace {

AnalyticsDelivery::Clock::duration Seconds(double pSeconds) {
    // Negative waits become zero.
    return std::chrono::duration_cast<AnalyticsDelivery::Clock::duration>(std::chrono::duration<double>(std::max(0.0, pSeconds)));
}

// A 4xx answer rejects the request itself, so repeating it would not help. The exceptions are 408
// (timeout) and 429 (too many requests), which can pass with time.
bool RefusedForGood(long pStatus) { return pStatus >= 400 && pStatus < 500 && pStatus != 408 && pStatus != 429; }

}  // namespace

AnalyticsDelivery::AnalyticsDelivery(const NetworkOptions& pOptions, HttpClient& pHttp, LogSink pLog)
    : mOptions(pOptions),
      mHttp(pHttp),
      mLog(std::move(pLog)),
      mBackoff(pOptions.BackoffBaseSeconds, pOptions.BackoffMaxSeconds) {}

bool AnalyticsDelivery::Open() {
    // A missing endpoint or directory turns delivery off without a log line.
    if (mOptions.AnalyticsEndpoint.empty() || mOptions.DataDirectory.empty()) return false;
    // Plain http is accepted only when there is no token to expose. The check comes before the
    // outbox is opened, so a refusal leaves it closed.
    if (!mOptions.AnalyticsToken.empty() && !HttpClient::IsPrivateChannel(mOptions.AnalyticsEndpoint)) {
        mLog(eng::LogLevel::Error, "[AnalyticsSender] the analytics token would travel in clear over plain http; "
                                   "nothing is sent (use an https address); events are kept in analytics.jsonl only");
        return false;
    }
    std::string error;
    bool movedAside = false;
    if (!mOutbox.Open(mOptions.DataDirectory, error, movedAside)) {
        mLog(eng::LogLevel::Error, "[AnalyticsSender] " + error + "; events are kept in analytics.jsonl only");
        return false;
    }
    if (movedAside)
        mLog(eng::LogLevel::Warning, std::string("[AnalyticsSender] the outbox was damaged; it was moved aside as ") +
                                         EventOutbox::FILE_NAME + ".damaged and a new one started");
    // Events already in the outbox count as waiting from the start.
    mStats.Waiting = mOutbox.Count();
    return true;
}

void AnalyticsDelivery::Close() { mOutbox.Close(); }

// Every path leaves pRecords empty, so the caller can refill it without storing an event twice.
void AnalyticsDelivery::Store(std::vector<std::string>& pRecords) {
    if (!mOutbox.IsOpen()) {
        pRecords.clear();  // they are in analytics.jsonl; kept here they would only pile up
        return;
    }
    if (pRecords.empty()) return;
    if (!mOutbox.Append(pRecords)) {
        mLog(eng::LogLevel::Error, "[AnalyticsSender] cannot write to the outbox; " + std::to_string(pRecords.size()) +
                                       " events are kept in analytics.jsonl only");
        pRecords.clear();
        return;
    }
    mStats.Stored += static_cast<std::int64_t>(pRecords.size());
    mStats.Waiting += static_cast<std::int64_t>(pRecords.size());
    pRecords.clear();
    // With a limit of 1000, 990 waiting plus 20 new events make 1010 and start a trim. The count
    // is then read back from the outbox.
    if (mStats.Waiting > mOptions.MaxOutboxEvents) {
        const std::int64_t dropped = mOutbox.TrimTo(mOptions.MaxOutboxEvents);
        mStats.Overflowed += dropped;
        mOverflowEpisode += dropped;
        mStats.Waiting = mOutbox.Count();
    }
}

void AnalyticsDelivery::ReportOverflow() {
    // Sums up all trims since the last report. SendOne calls this after a delivery, so a long
    // outage ends in one line instead of one per Store.
    if (mOverflowEpisode == 0) return;
    mLog(eng::LogLevel::Warning, "[AnalyticsSender] the outbox was full: the " + std::to_string(mOverflowEpisode) +
                                     " oldest events were dropped");
    mOverflowEpisode = 0;
}

void AnalyticsDelivery::Forget(const EventOutbox::Batch& pBatch) {
    // Used for delivered and refused batches alike. Either way the collector has answered, so the
    // backoff starts over.
    mOutbox.RemoveThrough(pBatch.LastId);
    mStats.Waiting = mOutbox.Count();
    mBackoff.Reset();
}

AnalyticsDelivery::Attempt AnalyticsDelivery::Retry(const HttpResponse& pResponse, const std::string& pWhy) {
    // With a backoff of 4 seconds, a Retry-After of 30 and a cap of 20, the wait is 20; a
    // Retry-After of 2 leaves it at 4.
    double wait = mBackoff.NextDelay();
    // Retry-After is a floor, not a replacement: never sooner than the collector asked, and a
    // collector that keeps answering "Retry-After: 0" still gets the growing wait, not a busy loop.
    if (pResponse.RetryAfterSeconds)
        wait = std::max(wait, std::min(*pResponse.RetryAfterSeconds, mOptions.RetryAfterMaxSeconds));
    // Only the first failure of an outage is logged; the flag stays set until a batch is
    // delivered.
    if (!mOutage) {
        mOutage = true;
        mLog(eng::LogLevel::Warning, "[AnalyticsSender] " + pWhy + "; events wait in the outbox and are sent later");
    }
    return {false, Clock::now() + Seconds(wait)};
}

AnalyticsDelivery::Attempt AnalyticsDelivery::SendOne(const HttpRequest& pHooks, double pTimeoutSeconds) {
    const EventOutbox::Batch batch = mOutbox.Peek(mOptions.MaxBatchEvents, mOptions.MaxBatchBytes);
    if (batch.Records.empty()) {
        mStats.Waiting = 0;
        return {false, Clock::now()};
    }
    // Starts from the caller's request, so whatever it set is kept except for the fields
    // overwritten below.
    HttpRequest request = pHooks;
    request.Post = true;
    request.Url = mOptions.AnalyticsEndpoint;
    request.Headers = {"Content-Type: application/json"};
    if (!mOptions.AnalyticsToken.empty()) request.Headers.push_back("Authorization: Bearer " + mOptions.AnalyticsToken);
    request.Body = batch.Body;
    // At least 1 ms, so a spent time budget does not turn into 0 or a negative value.
    request.TimeoutMs = static_cast<long>(std::max(1.0, pTimeoutSeconds * 1000.0));
    // Connecting may not outlast the whole request: with 2 seconds in total and 5 for connecting,
    // both limits are 2000 ms.
    request.ConnectTimeoutMs = std::min(request.TimeoutMs, static_cast<long>(mOptions.ConnectTimeoutSeconds * 1000.0));
    request.MaxResponseBytes = mOptions.MaxReplyBytes;
    // Counted before sending, so failed and aborted attempts are included.
    ++mStats.Attempts;
    const HttpResponse response = mHttp.Send(request);

    // An answer too long to read still has its status: only the body is cut.
    const bool answered = response.Status != 0 &&
                          (response.Error == HttpResponse::Failure::None || response.Error == HttpResponse::Failure::TooLarge);
    if (!answered) {
        // An abort is not the collector's failure: the backoff does not grow, no outage is logged,
        // and the batch stays in the outbox.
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
        // Logged only when an outage was announced, so the two messages come in pairs.
        if (mOutage) mLog(eng::LogLevel::Info, "[AnalyticsSender] the collector takes events again");
        mOutage = false;
        ReportOverflow();
        return {true, Clock::now()};
    }
    if (RefusedForGood(response.Status)) {
        mStats.Refused += static_cast<std::int64_t>(batch.Records.size());
        // Removed although undelivered; otherwise the refused batch would stay at the head of the
        // outbox and hold up the events behind it.
        Forget(batch);
        mLog(eng::LogLevel::Warning, "[AnalyticsSender] the collector refused a batch of " +
                                         std::to_string(batch.Records.size()) + " events for good (HTTP " +
                                         std::to_string(response.Status) + "); they are dropped");
        return {true, Clock::now()};
    }
    // Reached by the remaining statuses, such as 3xx, 5xx, 408 and 429; the batch is kept for a
    // later attempt.
    return Retry(response, "the collector answered HTTP " + std::to_string(response.Status));
}

}  // namespace platform
