// settings.json from any bytes, read from a real file as the game reads it.
#include <fstream>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/core/Resources.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static fuzz::FuzzFolder folder("settings");
    static const bool quiet = (fuzz::QuietLog(), eng::Resources::SetAssetDirectory(folder.Path()), true);
    (void)quiet;
    {
        std::ofstream out(folder.Path() + "/settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(pSize));
    }
    platform::Settings::Reload();
    const platform::Settings& s = platform::Settings::Get();
    const double rates[] = {s.AdFillRate, s.AdDisplayFailureRate};
    for (double rate : rates)
        if (!(rate >= 0.0 && rate <= 1.0)) fuzz::Broken("a share read from the file is from 0 to 1", "");
    if (!(s.AdLatencySeconds >= 0.0 && s.AdWatchSeconds >= 0.0)) fuzz::Broken("a delay is never negative", "");
    // Secrets never reach a log line, not even when the file around them is broken.
    const std::string* secrets[] = {&s.MediationSdkKey, &s.UMENG_APPKEY, &s.GA_gameKey, &s.GA_secretKey, &s.TENJIN_KEY};
    for (const eng::LogLine& line : eng::Log::Captured())
        for (const std::string* secret : secrets)
            if (secret->size() >= 6 && line.Text.find(*secret) != std::string::npos)
                fuzz::Broken("no secret is logged", line.Text);
    fuzz::CheckLoggedLines();
    return 0;
}
