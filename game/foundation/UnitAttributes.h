#pragma once
#include <memory>
#include <string>

#include "game/foundation/AttackType.h"

namespace game {

// The fighting attributes of one soldier type at one grade, found by Key ("10101_3").
class UnitAttributes {
public:
    // The fallback for a key the configuration lacks; a new record on every call.
    static std::shared_ptr<UnitAttributes> Default();
    // The lookup key of a type code and grade: "{0}_{1}".
    static std::string MakeKey(int pUnitType, int pGrade);

    std::string Key;
    int UnitType = 0;
    int Grade = 0;
    // Ground speed is MoveSpeed times the physics step in seconds (world units per second).
    float MoveSpeed = 30.0f;
    int TotalHp = 2;
    AttackType AtkType = AttackType::Near;
    int AtkPoint = 1;
    // 0: a melee hit strikes one target; other values: every target in reach.
    int AtkArea = 0;
    float AtkInterval = 1.0f;
    float AtkDistance = 0.0f;
    float Mass = 0.0f;
    float Scale = 0.0f;
    float ColliderR = 0.0f;
    float ColliderH = 0.0f;
};

}  // namespace game
