#pragma once
#include <cstdint>
#include <vector>

#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"
#include "game/board/BoardModel.h"
#include "support/EngineTest.h"

namespace game {
class ArmyManager;
class BlockSlider;
class BlockUnit;
class EnemyManager;
}  // namespace game

namespace boardtest {

// A battle-scene stand-in: the audio service (vibration on), both groups, the level's data and a
// board laid out by Init and then emptied, so that a test places its own blocks.
class BoardFixture : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Sets the grade weights that new soldier blocks are drawn from.
    void SetGradeWeights(std::vector<float> pWeights);
    // Puts a block with these values on a free cell, as the board's AddBlock would.
    game::BlockUnit* Place(const game::BlockCoord& pCoord, const game::BlockTypes& pTypes);
    // Empties the board and lets the destroyed blocks go.
    void Empty();
    // The values the blocks in the board's map show, read from the blocks themselves.
    game::BoardModel Shown() const;

    // Vibration requests of one kind since the test began (durations of 40 and 110 ms).
    static int MediumVibrations();
    static int HeavyVibrations();

    game::BlockSlider* mSlider = nullptr;
    game::ArmyManager* mArmy = nullptr;
    game::EnemyManager* mEnemy = nullptr;
};

inline game::BlockTypes Plain(int pGrade) { return {10100, -1, pGrade}; }
inline game::BlockTypes Armed(int pWeapon, int pGrade) { return {10100 + pWeapon, -1, pGrade}; }
inline game::BlockTypes Weapon(int pWeapon) { return {-1, pWeapon, 0}; }

}  // namespace boardtest
