#include "Startup.h"

#include <iostream>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "game/content/GameContent.h"
#include "platform/Settings.h"
#include "game/foundation/GameConfig.h"
#include "game/ui/LanguageConfig.h"

bool StartEngine(const AppOptions& pOptions) {
    if (!pOptions.LogFile.empty() && !eng::Log::OpenFile(pOptions.LogFile)) {
        std::cerr << "gridlegion: cannot write the log file " << pOptions.LogFile << "\n";
        return false;
    }
    eng::Random::Seed(pOptions.SeedGiven ? pOptions.Seed : 1);
    if (!pOptions.Now.empty())
        eng::LocalClock::SetStart(*eng::DateTime::Parse(pOptions.Now));
    else
        eng::LocalClock::StartFromSystemClock();
    eng::Device::SetHeadless(pOptions.Headless);
    eng::Device::SetBuildId(pOptions.BuildId);
    eng::Device::SetDataDirectory(pOptions.DataDir);
    eng::Device::SetLanguageCode(pOptions.Lang);
    eng::Device::SetOffline(pOptions.Offline);
    platform::Settings::SetAdFillOverride(pOptions.AdFill);
    eng::Resources::SetAssetDirectory(pOptions.AssetsDir);
    // Broken configuration data would play as silently wrong levels: refuse to start instead.
    if (!game::GameConfig::Load()) {
        std::cerr << "gridlegion: " << game::GameConfig::LoadError() << "\n";
        return false;
    }
    if (!game::LanguageConfig::Load()) {
        std::cerr << "gridlegion: " << game::LanguageConfig::LoadError() << "\n";
        return false;
    }
    eng::Preferences::Open(pOptions.DataDir);
    game::GameContent::RegisterAll();
    return true;
}

void StopEngine() {
    eng::Runtime::Reset();
    eng::Preferences::Save();
    eng::Preferences::Close();
    eng::Log::CloseFile();
}
