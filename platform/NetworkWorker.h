#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/NetworkOptions.h"
#include "platform/NetworkStats.h"

namespace platform {

// The thread that owns every network transfer and the outbox file. The game's thread only hands it
// records (a lock and a push) and reads back log lines, counts and "a new configuration is cached";
// it never waits on the network, except for the bounded flush at exit.
class NetworkWorker {
public:
    explicit NetworkWorker(NetworkOptions pOptions);
    ~NetworkWorker();
    NetworkWorker(const NetworkWorker&) = delete;
    NetworkWorker& operator=(const NetworkWorker&) = delete;

    void Enqueue(std::string pRecord);
    void SetOffline(bool pOffline);
    // Writes what is queued to the outbox, sends what the exit budget allows, and ends the thread.
    void Stop();

    std::vector<eng::LogLine> TakeLogLines();
    bool TakeConfigChanged();
    NetworkStats Stats();

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void Log(eng::LogLevel pLevel, std::string pText);

    const NetworkOptions mOptions;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::vector<std::string> mPending;
    std::vector<eng::LogLine> mLogLines;
    NetworkStats mStats;
    bool mConfigChanged = false;
    std::int64_t mConfigsCached = 0;
    bool mStop = false;
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mOffline{false};
    std::atomic<Clock::rep> mExitDeadline{0};
    std::thread mThread;
};

}  // namespace platform
