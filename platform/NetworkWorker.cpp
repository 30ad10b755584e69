/*
 * Runs the network thread: each pass sleeps until there are records, a stop or a due transfer,
 * moves mPending into the outbox, then may fetch the configuration and send one batch. mMutex
 * guards what the game's thread shares with it, while the HTTP client, delivery and fetcher are
 * locals of Run and need no lock. Stop ends the loop and leads to a last store-and-send phase
 * bounded by the exit budget.
 */
#include "platform/NetworkWorker.h"

#include <algorithm>
#include <utility>

#include "platform/AnalyticsDelivery.h"
#include "platform/HttpClient.h"
#include "platform/RemoteConfigFetcher.h"

namespace platform {

namespace {

std::chrono::steady_clock::duration Seconds(double pSeconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(pSeconds));
}

}  // namespace

NetworkWorker::NetworkWorker(NetworkOptions pOptions) : mOptions(std::move(pOptions)) {
    mOffline = mOptions.Offline;
    HttpClient::GlobalInit();  // not thread-safe in older libcurl: done here, on the game's thread
    // Started last, because Run reads the options and mOffline straight away.
    mThread = std::thread([this] { Run(); });
}

NetworkWorker::~NetworkWorker() { Stop(); }

void NetworkWorker::Enqueue(std::string pRecord) {
    {
        std::lock_guard lock(mMutex);
        mPending.push_back(std::move(pRecord));
    }
    mWake.notify_one();
}

void NetworkWorker::SetOffline(bool pOffline) {
    // Called every frame by Pump, so an unchanged value returns without taking the lock or waking
    // the thread.
    if (mOffline.exchange(pOffline) == pOffline) return;
    { std::lock_guard lock(mMutex); }  // a waiting worker sees the change when it wakes
    mWake.notify_one();
}

void NetworkWorker::Stop() {
    {
        std::lock_guard lock(mMutex);
        // A later call, such as the destructor's after an explicit Stop, ends here and does not
        // extend the deadline.
        if (mStop) return;
        mStop = true;
        // Stored before mStopping is raised, because ShouldAbort reads the flag first and then
        // trusts the deadline.
        mExitDeadline = (Clock::now() + Seconds(mOptions.ExitBudgetSeconds)).time_since_epoch().count();
        mStopping = true;
    }
    mWake.notify_one();
    if (mThread.joinable()) mThread.join();
}

std::vector<eng::LogLine> NetworkWorker::TakeLogLines() {
    std::lock_guard lock(mMutex);
    return std::exchange(mLogLines, {});
}

bool NetworkWorker::TakeConfigChanged() {
    std::lock_guard lock(mMutex);
    return std::exchange(mConfigChanged, false);
}

NetworkStats NetworkWorker::Stats() {
    std::lock_guard lock(mMutex);
    return mStats;
}

void NetworkWorker::Log(eng::LogLevel pLevel, std::string pText) {
    std::lock_guard lock(mMutex);
    mLogLines.push_back({pLevel, std::move(pText)});
}

void NetworkWorker::Run() {
    HttpClient http;
    auto log = [this](eng::LogLevel pLevel, std::string pText) { Log(pLevel, std::move(pText)); };
    AnalyticsDelivery delivery(mOptions, http, log);
    RemoteConfigFetcher fetcher(mOptions, http, log);
    delivery.Open();

    std::vector<std::string> taken;
    auto publish = [&] {
        std::lock_guard lock(mMutex);
        mStats = delivery.Stats();
        // The line above replaces the whole struct with delivery's counts, so the worker's own
        // count has to be put back each time.
        mStats.ConfigsCached = mConfigsCached;
    };
    auto storePending = [&] {
        {
            std::lock_guard lock(mMutex);
            if (mPending.empty()) return;
            // Swapping keeps the lock short, so Enqueue does not wait for the outbox write. taken
            // must be empty at this point, or its old records would go back into mPending.
            taken.swap(mPending);
        }
        delivery.Store(taken);
        publish();
    };
    HttpRequest hooks;
    // Records that come while a transfer waits reach the outbox at once, not after the transfer.
    hooks.WhileWaiting = storePending;
    hooks.ShouldAbort = [this] {
        // The deadline is 0 until Stop sets it and would look long past, so the flag is tested
        // first.
        return mStopping && Clock::now().time_since_epoch().count() >= mExitDeadline.load();
    };

    Clock::time_point nextSend = Clock::now();
    Clock::time_point nextFetch = Clock::now();
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            const auto ready = [&] { return mStop || !mPending.empty(); };
            const bool online = !mOffline;
            const bool sendWaits = online && delivery.Enabled() && delivery.HasWaiting();
            const bool fetchWaits = online && fetcher.Enabled();
            if (sendWaits || fetchWaits) {
                // Sleeps until the earlier of the two due times: a send due in 8 s and a fetch due
                // in 120 s give a wake at 8 s. Going offline does not end this wait; the mOffline
                // test further down catches it.
                const Clock::time_point wake = sendWaits && fetchWaits ? std::min(nextSend, nextFetch)
                                               : sendWaits             ? nextSend
                                                                       : nextFetch;
                mWake.wait_until(lock, wake, ready);
            } else {
                // Also woken by SetOffline, which notifies.
                mWake.wait(lock, [&] { return ready() || mOffline != !online; });
            }
            taken.swap(mPending);
            // Tested after the swap, so records queued before the stop are already in taken for
            // the Store that follows the loop.
            if (mStop) break;
        }
        delivery.Store(taken);
        publish();
        // Offline records are still stored above; only transfers are skipped.
        if (mOffline) continue;
        if (fetcher.Enabled() && Clock::now() >= nextFetch) {
            if (fetcher.Fetch(hooks)) {
                std::lock_guard lock(mMutex);
                mConfigChanged = true;
                ++mConfigsCached;
            }
            // Counted from the end of the attempt, whether it succeeded or not, so a failing
            // source is not asked more often.
            nextFetch = Clock::now() + Seconds(mOptions.ConfigRefreshSeconds);
        }
        if (delivery.Enabled() && delivery.HasWaiting() && Clock::now() >= nextSend)
            nextSend = delivery.SendOne(hooks, mOptions.RequestTimeoutSeconds).Next;
        publish();
    }

    // Exit: everything queued reaches the outbox; then, backoff or not, as many batches as the
    // budget allows. What is left goes on the next launch.
    delivery.Store(taken);
    storePending();
    while (!mOffline && delivery.Enabled() && delivery.HasWaiting()) {
        const auto left = Clock::time_point(Clock::duration(mExitDeadline.load())) - Clock::now();
        const double seconds = std::chrono::duration<double>(left).count();
        if (seconds <= 0.0) break;
        // The request gets no more than the time left: with 1.5 s of the budget remaining, a 10 s
        // timeout becomes 1.5 s. The first batch not delivered ends the flush.
        if (!delivery.SendOne(hooks, std::min(seconds, mOptions.RequestTimeoutSeconds)).Delivered) break;
        storePending();
    }
    delivery.ReportOverflow();
    publish();
    delivery.Close();
}

}  // namespace platform
