#pragma once
#include "game/board/MergeType.h"

namespace game {

// The three integers every block carries. A plain soldier block holds a base code (10100), an armed
// one a base code plus its weapon number (10101..10103); a weapon block holds -1, its weapon 1..3
// and grade 0.
struct BlockTypes {
    int SoldierType = -1;
    int WeaponType = -1;
    int Grade = 0;

    bool operator==(const BlockTypes&) const = default;
};

// The merge rule and the merge outcome, shared by the board and by the value-only board model.
class BlockRules {
public:
    static constexpr int BASE_SOLDIER_TYPE = 10100;
    static constexpr int BLOCK_MAX_LV = 10;

    // A code is base when it is a multiple of 10; the remainder keeps the dividend's sign, so -1 is not.
    static bool IsBaseSoldierType(int pSoldierType) { return pSoldierType % 10 == 0; }

    // Symmetric in its two blocks.
    static bool CheckMergable(const BlockTypes& pBlockA, const BlockTypes& pBlockB);

    struct Outcome {
        int SoldierType = -1;
        int Grade = 0;
        MergeType Type = MergeType::None;
    };
    // What the moving block A becomes when it merges into B; only for pairs CheckMergable accepts.
    static Outcome MergeOutcome(const BlockTypes& pMoving, const BlockTypes& pStaying);
};

}  // namespace game
