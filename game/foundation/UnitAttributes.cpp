/*
 * Supplies fallback fighting attributes and builds the text key for attribute lookups.
 */
#include "game/foundation/UnitAttributes.h"

namespace game {

std::shared_ptr<UnitAttributes> UnitAttributes::Default() {
    auto a = std::make_shared<UnitAttributes>();
    a->MoveSpeed = 80.0f;
    a->TotalHp = 10;
    a->AtkType = AttackType::Near;
    a->AtkPoint = 1;
    a->AtkArea = 0;
    a->AtkInterval = 1.0f;
    a->AtkDistance = 0.0f;
    a->Mass = 1.0f;
    a->Scale = 1.0f;
    a->ColliderR = 0.3f;
    a->ColliderH = 1.0f;
    return a;
}

std::string UnitAttributes::MakeKey(int pUnitType, int pGrade) {
    // The underscore keeps pairs apart: type 1 with grade 12 and type 11 with grade 2 would
    // otherwise both give "112".
    return std::to_string(pUnitType) + "_" + std::to_string(pGrade);
}

}  // namespace game
