// LanguageConfig from any bytes: parsed and checked as the loader does, never thrown out of.
#include <optional>

#include "FuzzCheck.h"
#include "engine/core/JsonFile.h"
#include "game/ui/LanguageConfig.h"

// Text refused by Parse skips the block and goes straight to CheckLine with its error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    // A static initialiser runs on the first input only, so logging is set up once per process.
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    std::string error;
    std::optional<nlohmann::json> json = eng::JsonFile::Parse(fuzz::Bytes(pData, pSize), error);
    if (json) {
        std::shared_ptr<game::LanguageConfig> config = game::LanguageConfig::FromJson(*json, error);
        if (config) {
            const int index = config->LangIndex();
            if (index < 0 || index > 2) fuzz::Broken("the language position is 0, 1 or 2", "");
            for (const game::LanguageItem& item : config->Items) (void)config->GetLang(item.Key);
            // Cleared on success, so CheckLine below judges only the text of a refusal.
            error.clear();
        } else if (error.empty()) {
            fuzz::Broken("a refused file says why", "");
        }
    }
    fuzz::CheckLine(error);
    fuzz::CheckLoggedLines();
    return 0;
}
