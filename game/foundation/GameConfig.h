#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/ConfigBase.h"
#include "game/foundation/LevelData.h"
#include "game/foundation/UnitAttributes.h"

namespace game {

// The game's tunable data: twenty level records and the soldiers' attributes.
class GameConfig : public ConfigBase<GameConfig> {
public:
    static constexpr int LEVEL_COUNT = 20;

    // Levels 1 to 20: the asset's own record (shared, not a copy). Past 20: a new default record.
    // A level the asset lacks (below 1, or a short list): the default record and an error line.
    std::shared_ptr<LevelData> GetLevelData(int pLevel) const;
    // The first record keyed "{pUnitType}_{pGrade}", or a new fallback record; never null.
    std::shared_ptr<UnitAttributes> GetAttrs(int pUnitType, int pGrade) const;

    // Checks every field; null with pError naming the record and the field when one is wrong.
    static std::shared_ptr<GameConfig> FromJson(const nlohmann::json& pJson, std::string& pError);

    bool IsDebug = false;
    std::vector<std::shared_ptr<UnitAttributes>> UnitAttrs;
    std::vector<std::shared_ptr<LevelData>> Levels;
};

}  // namespace game
