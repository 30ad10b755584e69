#include "Startup.h"

#include "StateFolder.h"

#include <iostream>

#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "game/content/GameContent.h"
#include "platform/AnalyticsLog.h"
#include "platform/NetworkServices.h"
#include "platform/Settings.h"
#include "game/foundation/GameConfig.h"
#include "game/ui/LanguageConfig.h"

int StartEngine(const AppOptions& pOptions) {
    if (pOptions.Verbose) eng::Log::SetConsoleLevel(eng::LogLevel::Info);
    if (pOptions.Quiet) eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    std::string why;
    if (!pOptions.LogFile.empty() && !eng::Log::OpenFile(pOptions.LogFile, &why)) {
        std::cerr << "gridlegion: cannot write the log file " << eng::PrintableText(pOptions.LogFile, 512) << ": "
                  << eng::PrintableText(why, 200) << "\n";
        return 2;
    }
    const RunSetup& setup = pOptions.Setup;
    eng::Random::Seed(setup.Seed);
    const std::optional<eng::DateTime> start = eng::DateTime::Parse(setup.Now);
    if (!setup.Now.empty() && !start) {
        std::cerr << "gridlegion: the start clock " << eng::PrintableText(setup.Now) << " is no date\n";
        return 2;
    }
    if (start)
        eng::LocalClock::SetStart(*start);
    else
        eng::LocalClock::StartFromSystemClock();
    eng::Device::SetHeadless(pOptions.Headless);
    eng::Device::SetBuildId(setup.BuildId);
    eng::Device::SetAppVersion(GL_VERSION);
    eng::Device::SetDataDirectory(pOptions.DataDir);
    eng::Device::SetStateDirectory(pOptions.StateDir);
    if (!pOptions.StateDir.empty()) StateFolder::AdoptFrom(pOptions.DataDir, pOptions.StateDir);
    eng::Device::SetLanguageCode(setup.Lang);
    eng::Device::SetOffline(setup.Offline);
    platform::Settings::SetAdFillOverride(setup.AdFill);
    eng::Resources::SetAssetDirectory(pOptions.AssetsDir);
    // Broken configuration data would play as silently wrong levels: refuse to start instead.
    if (!game::GameConfig::Load(true)) {
        std::cerr << "gridlegion: " << game::GameConfig::LoadError() << "\n";
        return 2;
    }
    if (pOptions.Debug) game::GameConfig::Instance()->IsDebug = true;
    if (!game::LanguageConfig::Load(true)) {
        std::cerr << "gridlegion: " << game::LanguageConfig::LoadError() << "\n";
        return 2;
    }
    // Without its store a run would play from level 1 and lose what it wins; a second copy on the
    // same folder would interleave its saves with the first one's.
    if (!eng::Preferences::Open(pOptions.DataDir)) {
        if (eng::Preferences::LastOpen() != eng::Preferences::OpenResult::Unusable)
            std::cerr << "gridlegion: " << eng::PrintableText(eng::Preferences::OpenError(), 1024) << "\n";
        else
            std::cerr << "gridlegion: cannot use the data folder: " << eng::PrintableText(eng::Preferences::OpenError(), 1024)
                      << "\n";
        return 1;
    }
    // A replay and a balance sweep play in scratch folders: their events are no install's, and a
    // configuration fetched at some frame would change the pacing they reproduce or compare.
    if (pOptions.ReplayFile.empty() && pOptions.BalanceSeeds == 0)
        platform::NetworkServices::Start(platform::NetworkServices::OptionsFromSettings());
    game::GameContent::RegisterAll();
    return 0;
}

int StopEngine() {
    // First, while the log file is open: the flush at exit may have lines to write.
    platform::NetworkServices::Stop();
    eng::Runtime::Reset();
    const bool saved = eng::Preferences::Save();
    if (!saved)
        std::cerr << "gridlegion: the last progress could not be saved to " << eng::PrintableText(eng::Preferences::FilePath(), 512)
                  << " (" << eng::Preferences::SaveError() << "); the next launch starts from the last save that was made\n";
    platform::AnalyticsLog::Close();
    eng::Preferences::Close();
    eng::Log::CloseFile();
    return saved ? 0 : 1;
}
