#include "BalanceReport.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "GreedyBot.h"
#include "HeadlessRunner.h"
#include "LevelWatcher.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

BalanceReport::Outcome BalanceReport::Play(int pLevel, int pSeed) {
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Preferences::SetInt("CurLevel", pLevel);
    eng::Random::Seed(static_cast<std::uint64_t>(pSeed));

    LevelWatcher watcher;
    GreedyBot bot;
    Outcome outcome;
    bool done = false;
    watcher.OnLevelEnd = [&](const LevelWatcher::Result& pResult) {
        outcome.Win = pResult.Win;
        outcome.Seconds = pResult.SimSeconds;
        done = true;
    };
    eng::SceneManager::LoadSceneNow(0);
    while (!done && eng::Time::GameTime() < LEVEL_LIMIT_SECONDS && !eng::Runtime::IsQuitRequested()) {
        eng::Runtime::Frame(HeadlessRunner::FRAME_SECONDS);
        watcher.Observe();
        bot.Act(watcher);
    }
    if (!done) outcome.Seconds = eng::Time::GameTime();
    return outcome;
}

int BalanceReport::Run(std::ostream& pOut) {
    // The runs write their analytics and ad bookkeeping somewhere of their own.
    eng::Preferences::Close();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("gridlegion-balance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::string keptData = eng::Device::DataDirectory();
    eng::Device::SetDataDirectory(scratch.string());

    const int seeds = mOptions.BalanceSeeds;
    pOut << "level  wins  mean_seconds\n";
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        int wins = 0;
        double total = 0.0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const Outcome o = Play(level, seed);
            wins += o.Win ? 1 : 0;
            total += o.Seconds;
        }
        char line[64];
        std::snprintf(line, sizeof line, "%5d  %2d/%-2d  %12.1f\n", level, wins, seeds, total / seeds);
        pOut << line << std::flush;
    }
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Device::SetDataDirectory(keptData);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
