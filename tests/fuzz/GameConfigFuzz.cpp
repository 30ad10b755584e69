// GameConfig from any bytes: parsed and checked as the loader does, never thrown out of.
#include <optional>

#include "FuzzCheck.h"
#include "engine/core/JsonFile.h"
#include "game/foundation/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    std::string error;
    std::optional<nlohmann::json> json = eng::JsonFile::Parse(fuzz::Bytes(pData, pSize), error);
    if (json) {
        std::shared_ptr<game::GameConfig> config = game::GameConfig::FromJson(*json, error);
        if (config) {
            // A config that loads serves every lookup the game makes.
            for (int level = 0; level <= game::GameConfig::LEVEL_COUNT + 1; ++level)
                if (!config->GetLevelData(level)) fuzz::Broken("every level has data", "");
            for (int type = game::GameConfig::FIRST_SOLDIER_TYPE; type <= game::GameConfig::LAST_SOLDIER_TYPE; ++type)
                for (int grade = 1; grade <= 10; ++grade) (void)config->GetAttrs(type, grade);
            error.clear();
        } else if (error.empty()) {
            fuzz::Broken("a refused file says why", "");
        }
    }
    fuzz::CheckLine(error);
    fuzz::CheckLoggedLines();
    return 0;
}
