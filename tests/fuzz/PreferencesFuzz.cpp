// The preference store opened on a file of any bytes: it opens, or moves a damaged file aside,
// or refuses with one line; it never crashes, and a store that opened reads and saves.
#include <fstream>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static fuzz::FuzzFolder folder("prefs");
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    folder.Empty();
    {
        std::ofstream out(folder.Path() + "/prefs.sqlite3", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(pSize));
    }
    eng::Preferences::ResetMemory();
    if (eng::Preferences::Open(folder.Path())) {
        // The keys the game reads, through every getter: any kind of stored value must convert
        // or fall back to the default.
        for (const char* key : {"CurLevel", "Zelko_ZelkoLoginCount", "Zelko_IV1ReachTimes", "Zelko_FirstLoginTime", ""}) {
            (void)eng::Preferences::GetInt(key, 1);
            (void)eng::Preferences::GetFloat(key, 1.0f);
            (void)eng::Preferences::GetString(key, "x");
            (void)eng::Preferences::KindOf(key);
        }
        eng::Preferences::SetInt("CurLevel", 2);
        if (!eng::Preferences::Save())
            fuzz::Broken("a store that opened saves",
                         eng::Log::Captured().empty() ? "" : std::string_view(eng::Log::Captured().back().Text));
        if (eng::Preferences::GetInt("CurLevel", 0) != 2) fuzz::Broken("a saved value reads back", "");
    } else {
        if (eng::Preferences::OpenError().empty()) fuzz::Broken("a refused store says why", "");
        fuzz::CheckLine(eng::Preferences::OpenError());
    }
    eng::Preferences::Close();
    fuzz::CheckLoggedLines();
    return 0;
}
