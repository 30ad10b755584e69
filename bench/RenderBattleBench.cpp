// The game's own battle in a 540 x 960 and a 1080 x 1920 window: level 20 played through the board
// until the fight has begun with both armies on the field, then 600 frames of 1/60 s, each
// simulated and drawn.
// Needs a display (run it under xvfb-run). Reports the whole frame's median and 99th percentile
// and the drawing's share of it.
#include <benchmark/benchmark.h>
#include "render/Gl.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/LocalClock.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/board/BlockSlider.h"
#include "game/content/GameContent.h"
#include "game/flow/GameLogic.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/UIManager.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"
#include "render/Renderer.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Frames(int pCount) {
    for (int i = 0; i < pCount; ++i) eng::Runtime::Frame(FRAME);
}

bool Click(eng::Button* pButton) {
    return pButton && pButton->GetGameObject().IsActiveInHierarchy() && pButton->Click();
}

// Plays level 20's board until the fight has started; false when it could not.
bool ReachTheFight() {
    for (int i = 0; i < 600 && !eng::Runtime::FindObjectOfType<game::GameLogic>(); ++i) Frames(1);
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return false;
    Frames(10);
    if (game::PanelMain* main = ui->GetUI<game::PanelMain>()) Click(main->mBtnBG.Get());
    const eng::SwipeDirection turns[] = {eng::SwipeDirection::Up, eng::SwipeDirection::Left,
                                         eng::SwipeDirection::Down, eng::SwipeDirection::Right};
    game::PanelGame* panel = ui->GetUI<game::PanelGame>();
    game::GameLogic* logic = eng::Runtime::FindObjectOfType<game::GameLogic>();
    // Fill the board: the more blocks, the bigger the army that marches out.
    for (int swipe = 0; swipe < 40; ++swipe) {
        Frames(45);
        if (panel && panel->mGobStuck.Get() && panel->mGobStuck->IsActiveInHierarchy()) break;
        eng::SwipeRecognizer::Swipe(turns[swipe % 4]);
    }
    for (int tries = 0; tries < 20 && logic && !logic->FightStarted(); ++tries) {
        if (panel && !Click(panel->mBtnFight.Get())) Click(panel->mBtnFight2.Get());
        Frames(60);
    }
    Frames(60);  // both armies on the move
    return logic && logic->FightStarted() && !logic->IsEnd;
}

void BM_GameBattleFrame(benchmark::State& pState) {
    render::GameWindow window;
    std::string err;
    const int width = static_cast<int>(pState.range(0)), height = static_cast<int>(pState.range(1));
    if (!window.ProbeDisplay().empty() || !window.Open("bench", width, height, err)) {
        pState.SkipWithError("no display: run under xvfb-run");
        return;
    }
    render::Renderer renderer;
    if (!renderer.Init(err)) {
        pState.SkipWithError(err.c_str());
        return;
    }
    const std::string data = (std::filesystem::temp_directory_path() / "gridlegion-render-bench").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::Runtime::Reset();
    eng::Random::Seed(3);
    eng::LocalClock::StartFromSystemClock();
    eng::Device::SetHeadless(false);
    eng::Device::SetDataDirectory(data);
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    eng::Preferences::Open(data);
    game::GameContent::RegisterAll();
    eng::Preferences::SetInt("CurLevel", 20);
    eng::SceneManager::LoadSceneNow(0);
    if (!ReachTheFight()) {
        pState.SkipWithError("the fight did not start");
        return;
    }
    render::FrameStats whole, drawing;
    const glm::ivec2 size = window.DrawableSize();
    for (auto _ : pState) {
        const auto start = std::chrono::steady_clock::now();
        eng::Runtime::Frame(FRAME);
        const auto simulated = std::chrono::steady_clock::now();
        renderer.DrawScene(size, glm::vec2(0.0f), eng::Time::GameTime());
        renderer.DrawCanvas(render::CanvasLayout{glm::vec2(size)}, eng::Time::UnscaledTime());
        renderer.FlushScreen(size);
        window.Swap();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        whole.Add(std::chrono::duration<double, std::milli>(end - start).count());
        drawing.Add(std::chrono::duration<double, std::milli>(end - simulated).count());
    }
    pState.counters["median_ms"] = whole.Median();
    pState.counters["p99_ms"] = whole.Percentile(0.99);
    pState.counters["draw_median_ms"] = drawing.Median();
    pState.counters["draw_p99_ms"] = drawing.Percentile(0.99);
    pState.counters["instances"] = static_cast<double>(renderer.LastDrawList().InstanceCount());
    // Shapes left out under the ground (the board sunk into it).
    pState.counters["hidden"] = static_cast<double>(renderer.LastDrawList().Hidden);
    eng::Runtime::Reset();
    eng::Preferences::Close();
    std::filesystem::remove_all(data);
}
// The default window and a phone's full 1080 x 1920 (run under a virtual screen that large).
BENCHMARK(BM_GameBattleFrame)->Args({540, 960})->Args({1080, 1920})->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
