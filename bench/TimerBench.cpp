// The timer service's frame update with many soldiers' attack rhythms running, each restarting
// its own unit from its callback.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/foundation/TimerManager.h"

namespace {

void BM_TimerFrame(benchmark::State& pState) {
    eng::Runtime::Reset();
    game::TimerManager* timers = game::TimerManager::Instance();
    const int count = static_cast<int>(pState.range(0));
    // Like a soldier state: the holder keeps its unit and restarts it from the callback.
    struct Holder {
        std::shared_ptr<game::TimerUnit> Unit;
        float Period = 0.5f;
        long Fired = 0;
        void Start() {
            Unit->StartTimer([this] { OnFire(); }, Period);
        }
        void OnFire() {
            ++Fired;
            Start();
        }
    };
    std::vector<Holder> holders(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Holder& h = holders[static_cast<size_t>(i)];
        h.Unit = timers->CreateTimerUnit();
        h.Period = 0.5f + 0.001f * static_cast<float>(i % 500);
        h.Start();
    }
    for (auto _ : pState) timers->Tick(1.0f / 60.0f, 1.0f / 60.0f);
    long fired = 0;
    for (const Holder& h : holders) fired += h.Fired;
    pState.counters["fired"] = static_cast<double>(fired);
    eng::Runtime::Reset();
}
BENCHMARK(BM_TimerFrame)->Arg(200)->Arg(2000);

void BM_ClearAllThenFrame(benchmark::State& pState) {
    eng::Runtime::Reset();
    game::TimerManager* timers = game::TimerManager::Instance();
    for (auto _ : pState) {
        pState.PauseTiming();
        for (int i = 0; i < 4000; ++i) timers->CreateTimerUnit()->StartTimer([] {}, 1.0f);
        pState.ResumeTiming();
        timers->ClearAll();
        timers->Tick(1.0f / 60.0f, 1.0f / 60.0f);
    }
    eng::Runtime::Reset();
}
BENCHMARK(BM_ClearAllThenFrame);

}  // namespace
