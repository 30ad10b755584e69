// The board's cost: one swipe on a full board of real blocks, and a long random game on the
// value-only model that bots use to look ahead.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "game/board/BoardModel.h"
#include "game/content/BoardTemplates.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelData.h"
#include "game/foundation/Tools.h"
#include "game/ui/AudioManager.h"
#include "platform/NativePlugin.h"

namespace {

using game::BlockCoord;
using game::SlideDirection;

// Every line 1,1,2,2 from the leading edge of a Down slide: eight merges and eight moves.
void FillFullBoard(game::BlockSlider& pSlider, const eng::Template& pBlock) {
    // The grade depends on the column alone, so all four rows are alike. Each row holds two equal
    // pairs, which gives 4 x 2 = 8 merges.
    const int grades[4] = {1, 1, 2, 2};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const BlockCoord coord(r, c);
            auto made = eng::Instantiate(pBlock, &pSlider.mConBlock->GetTransform());
            made->GetTransform().SetLocalPosition(pSlider.GetPosByCord(coord));
            auto* block = made->GetComponent<game::BlockUnit>();
            block->Init(coord, 10100, grades[c]);
            pSlider.PlaceBlock(coord, *block);
        }
}

void BM_SlideBlocksFullBoard(benchmark::State& pState) {
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    // Log output is switched off so that its cost stays out of the timed slide.
    eng::Log::SetEnabled(false);
    eng::Random::Seed(1);
    game::BoardTemplates::Register();
    eng::Preferences::SetInt("ToggleVibrate", 1);
    eng::GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();
    game::GameManager::Instance()->CurLevelData = game::LevelData::Default();
    game::BlockSlider* slider = game::BoardTemplates::CreateBoard();
    slider->Init();
    auto block = eng::Resources::LoadTemplate("Prefabs/Blocks/Skin000/BlockUnit_00");

    for (auto _ : pState) {
        // A slide merges the blocks it times, so each iteration rebuilds the full board with the
        // clock paused. Without this, the second slide would start from an already merged board.
        pState.PauseTiming();
        slider->StopAllRoutines();
        slider->ClearBlocks();
        // This frame runs after the clearing and before the refill, so the new blocks reach the
        // slide without having lived through a frame.
        eng::Runtime::Frame(1.0f / 60.0f);  // frees the old blocks and drops their finished tweens
        platform::NativePlugin::GetInstance().Clear();
        FillFullBoard(*slider, *block);
        pState.ResumeTiming();

        slider->SlideBlocks(SlideDirection::Down);
        benchmark::DoNotOptimize(slider->mBlockDic.size());
    }
    // Both settings outlive this function, so they are put back for the benchmarks that run after
    // it in the same process.
    eng::Runtime::Reset();
    eng::Log::SetEnabled(true);
}
BENCHMARK(BM_SlideBlocksFullBoard)->Unit(benchmark::kMicrosecond);

constexpr SlideDirection DIRECTIONS[4] = {SlideDirection::Up, SlideDirection::Down, SlideDirection::Left,
                                          SlideDirection::Right};

void BM_ModelRandomGame1000Swipes(benchmark::State& pState) {
    // Seeded once, outside the loop: a run is repeatable, but each iteration continues the random
    // sequence and plays a different game.
    eng::Random::Seed(7);
    const std::vector<float> weights = game::LevelData::Default()->FriendGradeProbs;
    int boards = 0;
    for (auto _ : pState) {
        game::BoardModel model;
        for (int swipe = 0; swipe < 1000; ++swipe) {
            // A stuck board is replaced before the slide, so the swipe still counts towards the
            // 1000. Only replacements are counted, not the board each iteration starts with.
            if (!model.CheckSlicable()) {
                model = game::BoardModel();
                ++boards;
            }
            model.Slide(DIRECTIONS[eng::Random::Range(0, 4)]);
            const auto free = model.FreeCells();
            // With no free cell there is nothing to index, so the swipe adds no block.
            if (!free.empty()) {
                const BlockCoord cell = free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
                // The picked index starts at 0 and grades at 1, so index 0 gives grade 1.
                model.Set(cell, game::BlockTypes{10100, -1, game::Tools::GetRandomIndex(weights) + 1});
            }
        }
        benchmark::DoNotOptimize(model.ArmyPoint());
    }
    // The rate divides total swipes by the measured time: 500 iterations in 2 s give 250,000.
    pState.counters["swipes/s"] = benchmark::Counter(1000.0 * static_cast<double>(pState.iterations()),
                                                     benchmark::Counter::kIsRate);
    pState.counters["boards"] = static_cast<double>(boards) / static_cast<double>(pState.iterations());
}
BENCHMARK(BM_ModelRandomGame1000Swipes)->Unit(benchmark::kMicrosecond);

}  // namespace
