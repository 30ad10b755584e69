// What the network services cost the game's thread: a frame that records a few analytics events,
// with no collector configured (the baseline) and with a collector that accepts the connection and
// never answers. The worker then sits in its transfer for the whole run; the frames must not notice.
// "longest_frame_us" is the slowest single frame of the run, "p99_frame_us" the 99th percentile (on
// a busy machine the longest frame is mostly the scheduler's).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "platform/AnalyticsLog.h"
#include "platform/NetworkServices.h"

namespace {

constexpr int EVENTS_PER_FRAME = 4;

// Listens on 127.0.0.1 and never accepts: the kernel completes the handshake, the request is sent,
// and no answer ever comes.
struct HangingCollector {
    int Fd = -1;
    int Port = 0;
    HangingCollector() {
        Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(Fd, 16) == 0 &&
            ::getsockname(Fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            Port = ntohs(addr.sin_port);
    }
    ~HangingCollector() { ::close(Fd); }
};

void BM_FrameRecordingEvents(benchmark::State& pState) {
    const bool hanging = pState.range(0) == 1;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gl_network_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    eng::Runtime::Reset();
    eng::Device::SetDataDirectory(dir.string());
    eng::Device::SetOffline(false);
    platform::AnalyticsLog::Reset();
    HangingCollector collector;
    if (hanging) {
        platform::NetworkOptions options;
        options.DataDirectory = dir.string();
        options.AnalyticsEndpoint = "http://127.0.0.1:" + std::to_string(collector.Port) + "/events";
        options.RequestTimeoutSeconds = 3600.0;
        options.ExitBudgetSeconds = 0.1;
        platform::NetworkServices::Start(options);
    }
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(pState.max_iterations));
    int level = 0;
    for (auto _ : pState) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < EVENTS_PER_FRAME; ++i)
            platform::AnalyticsLog::Append("event", "stage_start", {{"stage_level", std::to_string(++level)}});
        eng::Runtime::Frame(1.0f / 60.0f);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const platform::NetworkStats stats = platform::NetworkServices::Stats();
    std::sort(frames.begin(), frames.end());
    pState.counters["longest_frame_us"] = frames.empty() ? 0.0 : frames.back() * 1e6;
    pState.counters["p99_frame_us"] = frames.empty() ? 0.0 : frames[frames.size() * 99 / 100] * 1e6;
    pState.counters["delivered"] = static_cast<double>(stats.Delivered);
    platform::NetworkServices::Stop();
    platform::AnalyticsLog::Reset();
    eng::Device::SetDataDirectory("");
    eng::Runtime::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameRecordingEvents)->ArgName("hanging_collector")->Arg(0)->Arg(1)->Iterations(20000);

}  // namespace
