// The cost of the engine's own frame: walking many live objects, and playing many tweens.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"
#include "engine/core/TweenPlayer.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class EmptyUpdate : public eng::Component {
public:
    void Update() override {}
};

void Fresh() {
    eng::Log::SetConsoleEnabled(false);
    eng::Runtime::Reset();
}

// One frame (fixed steps included, as they fall at 60 frames a second) over N objects that each
// carry one component with an empty Update.
void BM_FrameOfObjectsWithEmptyUpdate(benchmark::State& pState) {
    Fresh();
    const int count = static_cast<int>(pState.range(0));
    for (int i = 0; i < count; ++i) eng::GameObject::Create("o")->AddComponent<EmptyUpdate>();
    eng::Runtime::Frame(FRAME);  // every Start runs before timing
    for (auto _ : pState) eng::Runtime::Frame(FRAME);
    pState.counters["objects"] = count;
    eng::Runtime::Reset();
}
BENCHMARK(BM_FrameOfObjectsWithEmptyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame while N position tweens run (long enough never to finish during the run), each on its
// own object.
void BM_FrameOfRunningTweens(benchmark::State& pState) {
    Fresh();
    const int count = static_cast<int>(pState.range(0));
    for (int i = 0; i < count; ++i) {
        eng::Transform& t = eng::GameObject::Create("t")->GetTransform();
        eng::Tween::Move(t, glm::vec3(static_cast<float>(i), 1.0f, 2.0f), 1e7f);
    }
    eng::Runtime::Frame(FRAME);
    for (auto _ : pState) eng::Runtime::Frame(FRAME);
    if (eng::TweenPlayer::ActiveCount() != static_cast<size_t>(count)) pState.SkipWithError("tweens ended early");
    pState.counters["tweens"] = count;
    eng::Runtime::Reset();
}
BENCHMARK(BM_FrameOfRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
