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
    // The soldiers that can appear: the base type and its three armed types, at every grade.
    static constexpr int FIRST_SOLDIER_TYPE = 10100;
    static constexpr int LAST_SOLDIER_TYPE = 10103;

    // Levels 1 to 20: the asset's own record (shared, not a copy). Past 20: a new default record.
    // A level the asset lacks (below 1, or a short list): the default record and an error line.
    std::shared_ptr<LevelData> GetLevelData(int pLevel) const;
    // The first record keyed "{pUnitType}_{pGrade}", or a new fallback record; never null.
    std::shared_ptr<UnitAttributes> GetAttrs(int pUnitType, int pGrade) const;

    // Checks every field; null with pError naming the record and the field when one is wrong.
    // A soldier that can appear without an attribute record gets a warning naming its key.
    static std::shared_ptr<GameConfig> FromJson(const nlohmann::json& pJson, std::string& pError);
    // Keys of the soldiers that can appear and have no record, in type and grade order.
    std::vector<std::string> MissingAttrKeys() const;

    bool IsDebug = false;
    std::vector<std::shared_ptr<UnitAttributes>> UnitAttrs;
    std::vector<std::shared_ptr<LevelData>> Levels;
};

}  // namespace game
