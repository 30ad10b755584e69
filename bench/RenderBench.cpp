// Battle-sized frames in a 540 x 960 window: two armies on the field, the board, the ground and
// the texts. Needs a display (run it under xvfb-run); reports the median and the 99th percentile
// of 600 frames, and how the frame splits into submitting (scene walk, GL calls, vertex work),
// rasterising (waiting for the GL to finish) and the swap.
#include <benchmark/benchmark.h>
#include "render/Gl.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TextMesh.h"
#include "render/AdOverlay.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"
#include "render/Renderer.h"

namespace {

eng::MeshRenderer* Part(eng::Transform& pParent, eng::Primitive pShape, glm::vec3 pOffset, glm::vec3 pSize,
                        eng::Color pColor) {
    auto o = eng::GameObject::Create("Part", &pParent);
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->mShape = pShape;
    m->mOffset = pOffset;
    m->mSize = pSize;
    m->mColor = pColor;
    return m;
}

// pDetailed: the soldiers' full look (body, head, weapon); otherwise a plain capsule each.
void BuildBattle(int pPerSide, bool pDetailed) {
    auto cam = eng::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 15, 15});
    cam->GetTransform().SetEulerAngles({55, 180, 0});
    cam->AddComponent<eng::Camera>();
    auto light = eng::GameObject::Create("Light");
    light->GetTransform().SetEulerAngles({50, 150, 0});
    light->AddComponent<eng::Light>();
    auto ground = eng::GameObject::Create("Ground");
    Part(ground->GetTransform(), eng::Primitive::Plane, {0, 0, 0}, {4, 1, 6}, eng::Color::Rgb(110, 190, 100))
        ->mCastShadow = false;
    for (int i = 0; i < 16; ++i) {
        auto block = eng::GameObject::Create("Block");
        block->GetTransform().SetPosition({-1.5f + i % 4, 0.25f, 10.0f + i / 4});
        Part(block->GetTransform(), eng::Primitive::Box, {}, {0.9f, 0.5f, 0.9f}, eng::Color::Rgb(240, 200, 90));
        auto label = eng::GameObject::Create("Grade", &block->GetTransform());
        label->GetTransform().SetLocalPosition({0, 0.6f, 0});
        label->AddComponent<eng::TextMesh>()->mText = std::to_string(i % 10 + 1);
    }
    for (int side = 0; side < 2; ++side) {
        const eng::Color skin = side == 0 ? eng::Color::Rgb(70, 130, 240) : eng::Color::Rgb(230, 70, 60);
        for (int i = 0; i < pPerSide; ++i) {
            auto s = eng::GameObject::Create("Soldier");
            const float x = -9.0f + (i % 40) * 0.45f;
            const float z = (side == 0 ? 2.0f : -3.0f) - (i / 40) * 0.45f * (side == 0 ? -0.4f : 1.0f);
            s->GetTransform().SetPosition({x, 0, z});
            Part(s->GetTransform(), eng::Primitive::Capsule, {0, 0.5f, 0}, {0.35f, 0.25f, 0.35f}, skin);
            if (!pDetailed) continue;
            Part(s->GetTransform(), eng::Primitive::Sphere, {0, 1.12f, 0}, glm::vec3(0.3f),
                 eng::Color::Rgb(250, 210, 170));
            Part(s->GetTransform(), eng::Primitive::Box, {0.22f, 0.6f, 0.1f}, {0.06f, 0.5f, 0.06f},
                 eng::Color::Rgb(200, 200, 210));
        }
    }
}

// A window of that size with the renderer set up in it, or the bench marked skipped with why.
bool OpenWindow(benchmark::State& pState, render::GameWindow& pWindow, render::Renderer& pRenderer, int pWidth,
                int pHeight) {
    if (!std::getenv("DISPLAY")) {
        pState.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    std::string err;
    if (!pWindow.ProbeDisplay().empty() || !pWindow.Open("bench", pWidth, pHeight, err)) {
        pState.SkipWithError("cannot open a window");
        return false;
    }
    if (!pRenderer.Init(err)) {
        pState.SkipWithError(err.c_str());
        return false;
    }
    return true;
}

void BM_BattleFrame(benchmark::State& pState) {
    render::GameWindow window;
    render::Renderer renderer;
    if (!OpenWindow(pState, window, renderer, 540, 960)) return;
    eng::Runtime::Reset();
    BuildBattle(static_cast<int>(pState.range(0)), pState.range(1) != 0);
    render::FrameStats stats, drawMs, finishMs, swapMs;
    const glm::ivec2 size = window.DrawableSize();
    double t = 0.0;
    for (auto _ : pState) {
        const auto start = std::chrono::steady_clock::now();
        renderer.DrawScene(size, glm::vec2(0.0f), t);
        renderer.FlushScreen(size);
        const auto drawn = std::chrono::steady_clock::now();
        glFinish();
        const auto finished = std::chrono::steady_clock::now();
        window.Swap();
        const auto swapped = std::chrono::steady_clock::now();
        drawMs.Add(std::chrono::duration<double, std::milli>(drawn - start).count());
        finishMs.Add(std::chrono::duration<double, std::milli>(finished - drawn).count());
        swapMs.Add(std::chrono::duration<double, std::milli>(swapped - finished).count());
        stats.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        t += 1.0 / 60.0;
    }
    pState.counters["median_ms"] = stats.Median();
    pState.counters["p99_ms"] = stats.Percentile(0.99);
    pState.counters["submit_ms"] = drawMs.Median();
    pState.counters["raster_ms"] = finishMs.Median();
    pState.counters["swap_ms"] = swapMs.Median();
    pState.counters["instances"] = static_cast<double>(renderer.LastDrawList().InstanceCount());
    eng::Runtime::Reset();
}
// 2,000 plain capsules; 2 x 1,000 soldiers of three parts; 2 x 100 soldiers of three parts.
BENCHMARK(BM_BattleFrame)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// A shown ad at a phone's full 1080 x 1920, drawn as the window draws it: no scene under it, the
// overlay's backdrop, card, drifting shapes and texts over a battle's canvas-sized queue.
void BM_AdFrame(benchmark::State& pState) {
    render::GameWindow window;
    render::Renderer renderer;
    if (!OpenWindow(pState, window, renderer, 1080, 1920)) return;
    const glm::ivec2 size = window.DrawableSize();
    render::AdView ad;
    ad.Rewarded = true;
    render::FrameStats stats;
    double t = 0.0;
    for (auto _ : pState) {
        const auto start = std::chrono::steady_clock::now();
        ad.Elapsed = std::fmod(t, 4.0);
        renderer.SkipScene();
        render::AdOverlay::Draw(renderer.Quads(), renderer.Atlas(), glm::vec2(size), ad, t);
        renderer.FlushScreen(size);
        glFinish();
        window.Swap();
        stats.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        t += 1.0 / 60.0;
    }
    pState.counters["median_ms"] = stats.Median();
    pState.counters["p99_ms"] = stats.Percentile(0.99);
}
BENCHMARK(BM_AdFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
