/*
 * Checks, without a scene, the value rules the board is built on: how a coordinate prints and
 * serves as a hash key, and which pairs of blocks merge into what. The merge tests loop over
 * tables of cases, and their expectations carry the case's name so that a failure points at its
 * row. CheckMergable decides whether a pair may merge, whatever the order of its arguments;
 * MergeOutcome is asked here only about pairs that may.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"

using game::BlockCoord;
using game::BlockRules;
using game::BlockTypes;
using game::MergeType;

namespace {

// The three values are soldier code, weapon code and grade, with -1 for the code a block lacks. An
// armed soldier carries its weapon inside the soldier code: Armed(3, 5) is {10103, -1, 5}.
BlockTypes Plain(int pGrade) { return {10100, -1, pGrade}; }
BlockTypes Armed(int pWeapon, int pGrade) { return {10100 + pWeapon, -1, pGrade}; }
BlockTypes Weapon(int pWeapon) { return {-1, pWeapon, 0}; }

}  // namespace

TEST(BlockCoordTest, PrintsRowFirstAndKeysTheBoardsMapByBothFields) {
    EXPECT_EQ(BlockCoord(2, 3).ToString(), "[2,3]");
    EXPECT_EQ(BlockCoord(0, 0).ToString(), "[0,0]");
    // Every cell, again as its transpose and once more by hand: equal coordinates are one key,
    // cells with row and column swapped are two, and no two cells of the board share a hash.
    std::unordered_set<BlockCoord> all;
    // An unordered_set still works when hashes collide, so its size cannot reveal a collision; the
    // hashes are collected apart.
    std::set<std::size_t> hashes;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            all.insert(BlockCoord(r, c));
            all.insert(BlockCoord(c, r));
            hashes.insert(std::hash<BlockCoord>{}(BlockCoord(r, c)));
        }
    all.insert(BlockCoord(1, 2));
    EXPECT_EQ(all.size(), 16u);
    EXPECT_EQ(hashes.size(), 16u);
    EXPECT_EQ(all.count(BlockCoord(3, 2)), 1u);
    EXPECT_EQ(all.count(BlockCoord(4, 0)), 0u);
}

TEST(BlockRulesTest, BaseCodeKeepsTheDividendsSign) {
    EXPECT_TRUE(BlockRules::IsBaseSoldierType(10100));
    // 0 counts as a base code, while -1, the soldier code of a weapon block, does not.
    EXPECT_TRUE(BlockRules::IsBaseSoldierType(0));
    EXPECT_FALSE(BlockRules::IsBaseSoldierType(10102));
    EXPECT_FALSE(BlockRules::IsBaseSoldierType(-1));
}

TEST(BlockRulesTest, MergeRuleTableHoldsInBothOrders) {
    struct Case {
        const char* Name;
        BlockTypes A, B;
        bool Mergeable;
    };
    // Grade 10 stops two soldiers from merging but not a soldier from taking a weapon, since
    // arming leaves the grade alone.
    const Case cases[] = {
        {"plain+plain equal", Plain(3), Plain(3), true},
        {"plain+plain grade 9", Plain(9), Plain(9), true},
        {"plain+plain grade 10", Plain(10), Plain(10), false},
        {"plain+plain different grade", Plain(3), Plain(4), false},
        {"plain+armed equal", Plain(5), Armed(3, 5), true},
        {"plain+armed different grade", Plain(5), Armed(3, 6), false},
        {"armed+armed same code", Armed(2, 4), Armed(2, 4), true},
        {"armed+armed same code grade 10", Armed(2, 10), Armed(2, 10), false},
        {"armed+armed different weapons", Armed(1, 4), Armed(2, 4), false},
        {"plain grade 7 + weapon", Plain(7), Weapon(2), true},
        {"plain grade 10 + weapon", Plain(10), Weapon(1), true},
        {"armed + weapon", Armed(1, 3), Weapon(2), false},
        {"weapon + weapon", Weapon(1), Weapon(1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockRules::CheckMergable(c.A, c.B), c.Mergeable) << c.Name;
        EXPECT_EQ(BlockRules::CheckMergable(c.B, c.A), c.Mergeable) << c.Name << " (swapped)";
    }
}

TEST(BlockRulesTest, MergeOutcomeKeepsTheArmedCodeAndTheSoldiersGrade) {
    struct Case {
        const char* Name;
        BlockTypes Moving, Staying;
        int Type, Grade;
        MergeType Kind;
    };
    // An upgrade adds one to the shared grade. Arming takes the soldier's grade, not the weapon's
    // 0: Weapon(2) onto Plain(3) gives code 10102 at grade 3.
    const Case cases[] = {
        {"plain onto plain", Plain(4), Plain(4), 10100, 5, MergeType::Upgrade},
        {"armed onto plain", Armed(2, 4), Plain(4), 10102, 5, MergeType::Upgrade},
        {"plain onto armed", Plain(4), Armed(2, 4), 10102, 5, MergeType::Upgrade},
        {"armed onto same armed", Armed(3, 9), Armed(3, 9), 10103, 10, MergeType::Upgrade},
        {"weapon onto plain", Weapon(2), Plain(3), 10102, 3, MergeType::Armed},
        {"plain onto weapon", Plain(6), Weapon(1), 10101, 6, MergeType::Armed},
    };
    for (const Case& c : cases) {
        const BlockRules::Outcome o = BlockRules::MergeOutcome(c.Moving, c.Staying);
        EXPECT_EQ(o.SoldierType, c.Type) << c.Name;
        EXPECT_EQ(o.Grade, c.Grade) << c.Name;
        EXPECT_EQ(o.Type, c.Kind) << c.Name;
    }
}
