/*
 * Decides whether two blocks may merge and what the pair becomes. MergeOutcome does not test its
 * pair again, so CheckMergable has to accept it first.
 */
#include "game/board/BlockTypes.h"

namespace game {

bool BlockRules::CheckMergable(const BlockTypes& pBlockA, const BlockTypes& pBlockB) {
    if (pBlockA.SoldierType > 0 && pBlockB.SoldierType > 0) {
        const bool aBase = IsBaseSoldierType(pBlockA.SoldierType);
        const bool bBase = IsBaseSoldierType(pBlockB.SoldierType);
        // A base soldier pairs with any soldier of its grade; two armed ones need the same code.
        if (!aBase && !bBase && pBlockA.SoldierType != pBlockB.SoldierType) return false;
        return pBlockA.Grade == pBlockB.Grade && pBlockA.Grade < BLOCK_MAX_LV;
    }
    return (IsBaseSoldierType(pBlockA.SoldierType) && pBlockB.WeaponType > 0) ||
           (IsBaseSoldierType(pBlockB.SoldierType) && pBlockA.WeaponType > 0);
}

BlockRules::Outcome BlockRules::MergeOutcome(const BlockTypes& pMoving, const BlockTypes& pStaying) {
    Outcome out;
    if (pMoving.SoldierType > 0 && pStaying.SoldierType > 0) {
        out.Type = MergeType::Upgrade;
        // An armed code outlasts a base one: 10100 moving into 10102 gives 10102.
        out.SoldierType = IsBaseSoldierType(pMoving.SoldierType) ? pStaying.SoldierType : pMoving.SoldierType;
        out.Grade = pStaying.Grade + 1;
        return out;
    }
    out.Type = MergeType::Armed;
    const BlockTypes& soldier = pMoving.SoldierType > 0 ? pMoving : pStaying;
    const BlockTypes& weapon = pMoving.SoldierType > 0 ? pStaying : pMoving;
    // Soldier 10100 with weapon 2 gives 10102.
    out.SoldierType = soldier.SoldierType + weapon.WeaponType;
    out.Grade = soldier.Grade;
    return out;
}

}  // namespace game
