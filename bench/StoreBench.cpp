// The cost of one save of the preference store: a level won writes a few keys and saves; every
// commit also stamps the store's header and rewrites the generation record beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace {

// One Save of one changed key into a store of about 40 keys (as a player's is), on disk.
void BM_SaveOneChangedKey(benchmark::State& pState) {
    eng::Log::SetConsoleEnabled(false);
    const std::string dir = (std::filesystem::temp_directory_path() / "gridlegion-store-bench").string();
    std::filesystem::remove_all(dir);
    eng::Preferences::ResetMemory();
    if (!eng::Preferences::Open(dir)) {
        pState.SkipWithError("the store does not open");
        return;
    }
    for (int i = 0; i < 40; ++i) eng::Preferences::SetInt("Zelko_Key" + std::to_string(i), i);
    eng::Preferences::Save();
    int level = 1;
    for (auto _ : pState) {
        eng::Preferences::SetInt("CurLevel", ++level);
        benchmark::DoNotOptimize(eng::Preferences::Save());
    }
    eng::Preferences::ResetMemory();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveOneChangedKey)->Unit(benchmark::kMicrosecond);

}  // namespace
