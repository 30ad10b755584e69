/*
 * Drives a real board through placing, sliding, merging, swiping and releasing. It checks both the
 * map of blocks, which a slide changes at once, and what the scene shows, which follows over the
 * next frames. Tests that look at models or soldiers first run about 0.35 s so that the blocks
 * have grown in. SlideBlocks is called directly to test a slide alone, with StopAllRoutines right
 * after it where frames then run, so that no random new block joins. Swipes go through
 * SwipeRecognizer and so meet the gate made of mIsActive and mIsOperating.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "BoardCases.h"
#include "BoardFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/graphics/TextMesh.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "game/board/BoardModel.h"

using boardtest::Armed;
using boardtest::Plain;
using boardtest::Weapon;
using game::BlockCoord;
using game::BlockTypes;
using game::BlockUnit;
using game::SlideDirection;

namespace {

class BlockSliderTest : public boardtest::BoardFixture {
protected:
    std::string Dump() const { return Shown().ToString(); }

    // A full board in which no neighbours merge: a checkerboard of grades 1 and 2.
    void FillStuck(const BlockCoord& pLeaveFree) {
        // Cells that share a side differ by one in r + c, so one of them gets grade 1 and the
        // other grade 2.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (BlockCoord(r, c) != pLeaveFree) Place(BlockCoord(r, c), Plain((r + c) % 2 ? 2 : 1));
    }
};

// Rounds to three decimals so that vectors can be compared with ==: 1.50004 becomes 1500 and then
// 1.5.
glm::vec3 Round(const glm::vec3& pV) { return glm::round(pV * 1000.0f) / 1000.0f; }

}  // namespace

TEST_F(BlockSliderTest, NewBoardHoldsFourDistinctPlainBlocksOfTheWeightedGrades) {
    // Rows run along x and columns along z, both falling from 1.5 in steps of 1: cell (1,2) lies
    // at x = 1.5 - 1 and z = 1.5 - 2.
    EXPECT_EQ(Round(mSlider->GetPosByCord(BlockCoord(0, 0))), glm::vec3(1.5f, 0.0f, 1.5f));
    EXPECT_EQ(Round(mSlider->GetPosByCord(BlockCoord(3, 3))), glm::vec3(-1.5f, 0.0f, -1.5f));
    EXPECT_EQ(Round(mSlider->GetPosByCord(BlockCoord(1, 2))), glm::vec3(0.5f, 0.0f, -0.5f));
    EXPECT_EQ(Round(mSlider->mConBlock->GetTransform().GetLocalScale()), glm::vec3(1.25f, 1.0f, 1.25f));

    std::set<int> grades;
    // Fixed seeds make the 30 layouts the same in every run. They yield 120 blocks, enough for the
    // rarest grade, 6 with weight 0.1, to turn up as well.
    for (int seed = 1; seed <= 30; ++seed) {
        eng::Random::Seed(static_cast<std::uint64_t>(seed));
        // Init runs on a board that still holds the previous layout, so a count of four also shows
        // that the old blocks left the map.
        mSlider->Init();
        EXPECT_FALSE(mSlider->mIsActive);
        ASSERT_EQ(mSlider->mBlockDic.size(), 4u);
        for (const auto& [coord, ref] : mSlider->mBlockDic) {
            const BlockUnit* block = ref.Get();
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->MyCoord, coord);
            EXPECT_EQ(block->SoldierType, 10100);
            EXPECT_EQ(block->WeaponType, -1);
            EXPECT_GE(block->Grade, 4);
            EXPECT_LE(block->Grade, 6);
            EXPECT_EQ(Round(block->GetTransform().GetLocalPosition()), Round(mSlider->GetPosByCord(coord)));
            grades.insert(block->Grade);
        }
        // A frame must pass for the replaced blocks to be destroyed before the next layout.
        RunFrames(1);
    }
    EXPECT_EQ(grades, (std::set<int>{4, 5, 6}));
    RunSeconds(0.4);
    EXPECT_EQ(mArmy->SoldierCount(), 4) << "one soldier per block, the replaced ones removed";
}

TEST_F(BlockSliderTest, RandomCoordListPicksOnlyFreeCells) {
    FillStuck(BlockCoord(1, 1));
    mSlider->RemoveBlock(BlockCoord(2, 3));
    // Five cells are asked for but only two are free: the list comes back shorter rather than
    // empty-handed. Its order is random, hence the comparison as sets.
    auto two = mSlider->GetRandomCoordList(4, 4, 5);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(std::set<std::string>({(*two)[0].ToString(), (*two)[1].ToString()}),
              std::set<std::string>({"[1,1]", "[2,3]"}));
    EXPECT_EQ(two->size(), 2u);
    Place(BlockCoord(1, 1), Plain(3));
    Place(BlockCoord(2, 3), Plain(3));
    // With no free cell left there is no list at all, not an empty one, so callers must test the
    // optional before reading it.
    EXPECT_FALSE(mSlider->GetRandomCoordList(4, 4, 1).has_value());
}

TEST_F(BlockSliderTest, SoldierAndWeaponBlocksShowWhatTheyHold) {
    BlockUnit* soldierBlock = Place(BlockCoord(0, 0), Plain(5));
    BlockUnit* weaponBlock = Place(BlockCoord(1, 1), Weapon(3));
    EXPECT_EQ(soldierBlock->mTxmGrade->mText, "5");
    EXPECT_EQ(weaponBlock->mTxmGrade->mText, "0");
    EXPECT_TRUE(soldierBlock->mTxmGrade->IsActiveAndEnabled());
    EXPECT_TRUE(weaponBlock->mTxmGrade->IsActiveAndEnabled()) << "a weapon block's badge shows its grade 0";
    ASSERT_GE(soldierBlock->mGoGrades.size(), 2u);
    // Only the first grade look is on for a grade 5 block; the others must be off, or several
    // looks would show at once.
    for (size_t i = 0; i < soldierBlock->mGoGrades.size(); ++i)
        EXPECT_EQ(soldierBlock->mGoGrades[i]->IsActiveSelf(), i == 0) << "grade look " << i;
    EXPECT_FALSE(soldierBlock->mGoActive->IsActiveSelf());
    EXPECT_FALSE(weaponBlock->mSoldier);
    EXPECT_FALSE(weaponBlock->mWeapon) << "the model comes with the end of the grow-in";

    // This outlasts the grow-in, so from here the weapon's model must be there too.
    RunSeconds(0.35);
    ASSERT_TRUE(soldierBlock->mSoldier);
    EXPECT_EQ(soldierBlock->mSoldier->UnitType, 10100);
    EXPECT_EQ(soldierBlock->mSoldier->Grade, 5);
    EXPECT_EQ(soldierBlock->mSoldier->GetTransform().GetParent(), &soldierBlock->mContentTrans->GetTransform());
    // Only the soldier block adds to the army; the weapon block has a model but no soldier.
    EXPECT_EQ(mArmy->SoldierCount(), 1);
    ASSERT_TRUE(weaponBlock->mWeapon);
    EXPECT_EQ(weaponBlock->mWeapon->GetName(), "Weapon003");
    EXPECT_EQ(weaponBlock->mWeapon->GetTransform().GetParent(), &weaponBlock->mContentTrans->GetTransform());
    EXPECT_FALSE(weaponBlock->mSoldier);
}

// A block grows in from nothing, and the soldier it shows at once stands on a node of no size.
// Physics must not move that soldier: its place cannot be written back through a zero scale, and
// an undefined place reached the physics world.
TEST_F(BlockSliderTest, ASoldierOnABlockGrowingInKeepsADefinedPlace) {
    BlockUnit* block = Place(BlockCoord(1, 2), Plain(3));
    const glm::vec3 cell = block->GetTransform().GetPosition();
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        const game::SoldierUnit* soldier = block->mSoldier.Get();
        ASSERT_NE(soldier, nullptr);
        const glm::vec3 at = soldier->GetTransform().GetPosition();
        // Checked in every frame and before the distance, so the test stops at the first frame
        // with an undefined place instead of judging only the final one.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "frame " << frame;
        // Height is left out: only a drift across the board counts.
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(cell.x, cell.z)), 0.05f) << "frame " << frame;
    }
}

TEST_F(BlockSliderTest, SlideTableHoldsOnEveryLineInEveryDirection) {
    for (const auto dir : boardtest::ALL_DIRECTIONS) {
        for (const auto& row : boardtest::SlideTable()) {
            Empty();
            // The same row goes on all four lines at once. Equal grades then lie side by side
            // across the lines, so a merge that strayed into a neighbouring line would show up
            // too.
            for (int line = 0; line < 4; ++line)
                for (int step = 0; step < 4; ++step)
                    if (row.Before[step]) Place(boardtest::CellOf(dir, line, step), Plain(row.Before[step]));
            mSlider->SlideBlocks(dir);
            for (int line = 0; line < 4; ++line)
                for (int step = 0; step < 4; ++step) {
                    const BlockCoord cell = boardtest::CellOf(dir, line, step);
                    const BlockUnit* block = mSlider->GetBlock(cell);
                    // The map is up to date as soon as SlideBlocks returns, so no frame is run
                    // before reading it. An absent block reads as 0, the table's sign for an empty
                    // cell.
                    EXPECT_EQ(block ? block->Grade : 0, row.After[step])
                        << "direction " << static_cast<int>(dir) << " line " << line << " step " << step << "\n"
                        << Dump();
                    if (block) {
                        // The map's key and the block's own coordinate are separate records of one
                        // place, and a slide has to change both.
                        EXPECT_EQ(block->MyCoord, cell);
                    }
                }
        }
    }
}

TEST_F(BlockSliderTest, MergeRuleTableWhicheverBlockMoves) {
    struct Case {
        const char* Name;
        BlockTypes A, B;
        bool Merges;
        int Type, Grade;  // of the merged block
    };
    const Case cases[] = {
        {"plain+plain", Plain(3), Plain(3), true, 10100, 4},
        {"plain+plain at 9", Plain(9), Plain(9), true, 10100, 10},
        {"plain+plain at 10", Plain(10), Plain(10), false, 0, 0},
        {"different grades", Plain(3), Plain(4), false, 0, 0},
        {"plain+armed", Plain(5), Armed(2, 5), true, 10102, 6},
        {"armed+armed same", Armed(3, 2), Armed(3, 2), true, 10103, 3},
        {"armed+armed different", Armed(1, 4), Armed(3, 4), false, 0, 0},
        {"plain+weapon", Plain(6), Weapon(1), true, 10101, 6},
        {"plain at 10+weapon", Plain(10), Weapon(3), true, 10103, 10},
        {"armed+weapon", Armed(1, 3), Weapon(2), false, 0, 0},
        {"weapon+weapon", Weapon(1), Weapon(2), false, 0, 0},
    };
    for (const Case& c : cases) {
        // Each pair is tried with either block as the mover. For plain+weapon the soldier first
        // moves onto the weapon, then the weapon onto the soldier, and both must end as 10101 at
        // grade 6.
        for (const bool aMoves : {true, false}) {
            Empty();
            // Row 0 slides down toward column 0: the block at column 1 moves onto the one at column 0.
            BlockUnit* staying = Place(BlockCoord(0, 0), aMoves ? c.B : c.A);
            BlockUnit* moving = Place(BlockCoord(0, 1), aMoves ? c.A : c.B);
            mSlider->SlideBlocks(SlideDirection::Down);
            const std::string what = std::string(c.Name) + (aMoves ? " (first moves)" : " (second moves)");
            if (!c.Merges) {
                // Comparing pointers shows that a refused merge left these very blocks in place,
                // not merely equal values.
                EXPECT_EQ(mSlider->GetBlock(BlockCoord(0, 0)), staying) << what;
                EXPECT_EQ(mSlider->GetBlock(BlockCoord(0, 1)), moving) << what;
                continue;
            }
            EXPECT_EQ(mSlider->mBlockDic.size(), 1u) << what;
            EXPECT_EQ(mSlider->GetBlock(BlockCoord(0, 0)), moving) << what << ": the moving block survives";
            EXPECT_EQ(moving->SoldierType, c.Type) << what;
            EXPECT_EQ(moving->Grade, c.Grade) << what;
            // A weapon block that moved onto a soldier is a soldier block from now on, so its
            // weapon code must be cleared.
            EXPECT_EQ(moving->WeaponType, -1) << what;
        }
    }
}

TEST_F(BlockSliderTest, MovesAndMergesPlayOutWhereTheMapSays) {
    // Row 0 cascades 1,1,2,3 into one 4; a weapon block at (2,3) slides to (2,0) with no effect.
    Place(BlockCoord(0, 0), Plain(1));
    Place(BlockCoord(0, 1), Plain(1));
    Place(BlockCoord(0, 2), Plain(2));
    Place(BlockCoord(0, 3), Plain(3));
    BlockUnit* weapon = Place(BlockCoord(2, 3), Weapon(2));
    RunSeconds(0.35);
    ASSERT_EQ(mArmy->SoldierCount(), 4);
    // The count runs from the start of the test, so a reading taken here keeps anything before the
    // slide out of the sum.
    const int heavyBefore = HeavyVibrations();

    mSlider->SlideBlocks(SlideDirection::Down);
    mSlider->StopAllRoutines();  // no new block: only the slide plays out
    RunSeconds(0.5);

    ASSERT_EQ(mSlider->mBlockDic.size(), 2u) << Dump();
    BlockUnit* top = mSlider->GetBlock(BlockCoord(0, 0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Grade, 4);
    EXPECT_EQ(Round(top->GetTransform().GetLocalPosition()), Round(mSlider->GetPosByCord(BlockCoord(0, 0))));
    EXPECT_EQ(Round(top->GetTransform().GetLocalScale()), glm::vec3(1.0f));
    ASSERT_TRUE(top->mSoldier);
    EXPECT_EQ(top->mSoldier->Grade, 4);
    EXPECT_EQ(top->mSoldier->GetTransform().GetParent(), &top->mContentTrans->GetTransform());
    // The effect hangs under the content node and is named after the grade reached, here the final
    // 4.
    EXPECT_NE(top->mContentTrans->GetTransform().Find("Fx_Upgrade4"), nullptr);
    EXPECT_EQ(top->mTxmGrade->mText, "4");
    // Each block that arrived with a merge popped once: the three of the cascade.
    EXPECT_EQ(HeavyVibrations() - heavyBefore, 3);

    EXPECT_EQ(mSlider->GetBlock(BlockCoord(2, 0)), weapon);
    EXPECT_EQ(Round(weapon->GetTransform().GetLocalPosition()), Round(mSlider->GetPosByCord(BlockCoord(2, 0))));
    EXPECT_EQ(Round(weapon->GetTransform().GetLocalScale()), glm::vec3(1.0f));
    EXPECT_TRUE(weapon->mWeapon);
    EXPECT_EQ(weapon->mContentTrans->GetTransform().GetChildCount(), 1) << "only its model: a plain move plays no effect";
    // The merged-away blocks are gone with their soldiers.
    EXPECT_EQ(mArmy->SoldierCount(), 1);
    // Children of the container are counted as well as map entries, because a block dropped from
    // the map could still stand in the scene.
    EXPECT_EQ(mSlider->mConBlock->GetTransform().GetChildCount(), 2);
}

TEST_F(BlockSliderTest, SwipeGateHoldsForTheSettlingAndTilts) {
    Place(BlockCoord(0, 3), Plain(1));
    Place(BlockCoord(1, 0), Plain(2));
    RunSeconds(0.35);
    ASSERT_TRUE(mSlider->mTrans);
    eng::Transform& board = mSlider->mTrans->GetTransform();

    // Inactive: nothing changes, nothing tilts.
    const std::string before = Dump();
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Left);
    RunSeconds(0.05);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(MediumVibrations(), 0);
    EXPECT_EQ(Round(board.GetLocalEulerAngles()), glm::vec3(0.0f));

    // Init leaves the board inactive, so a test that wants swipes accepted has to switch it on
    // itself.
    mSlider->mIsActive = true;
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Left);
    EXPECT_TRUE(mSlider->mIsOperating);
    EXPECT_EQ(MediumVibrations(), 1);
    // This cell started empty, so a block here proves that the slide ran within the swipe call,
    // before any frame.
    EXPECT_NE(mSlider->GetBlock(BlockCoord(0, 0)), nullptr) << "the slide is applied at once";
    RunSeconds(0.08);
    // Euler angles are expected in the range 0 to 360, where a small negative tilt reads just
    // below 360: -5 degrees is 355. The two bounds ask for a negative tilt of more than one
    // degree.
    const glm::vec3 tilt = board.GetLocalEulerAngles();
    EXPECT_GT(tilt.z, 180.0f) << "tilted toward negative z";
    EXPECT_LT(tilt.z, 359.0f);
    RunSeconds(0.12);
    EXPECT_EQ(Round(board.GetLocalEulerAngles()), glm::vec3(0.0f)) << "level again after 0.15 s";

    // 0.5 s after the accepted swipe: ignored.
    RunSeconds(0.3);
    const std::string settled = Dump();
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Right);
    EXPECT_EQ(Dump(), settled);
    EXPECT_EQ(MediumVibrations(), 1);
    // A tilt would take some frames to show, so a few are run before the board is called level.
    RunFrames(3);
    EXPECT_EQ(Round(board.GetLocalEulerAngles()), glm::vec3(0.0f)) << "an ignored swipe does not tilt";

    // 0.6 s after it: taken.
    RunSeconds(0.05);
    EXPECT_FALSE(mSlider->mIsOperating);
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Right);
    EXPECT_EQ(MediumVibrations(), 2);
    EXPECT_NE(Dump(), settled);
}

TEST_F(BlockSliderTest, SwipeThatMovesNothingStillVibratesAndAddsABlock) {
    // The block already lies at column 0, the edge that Down slides toward, so the swipe has
    // nothing to move.
    Place(BlockCoord(0, 0), Plain(2));
    RunSeconds(0.35);
    mSlider->mIsActive = true;
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Down);
    EXPECT_EQ(MediumVibrations(), 1);
    // The new block is not added within the swipe call; it comes about 0.25 s later, which the
    // next wait covers.
    EXPECT_EQ(mSlider->mBlockDic.size(), 1u);
    RunSeconds(0.3);
    EXPECT_EQ(mSlider->mBlockDic.size(), 2u);
}

TEST_F(BlockSliderTest, StuckThenSlideOverAtTheEndOfTheSettling) {
    SetGradeWeights({0, 0, 1});  // the filling block is a 3: no neighbour matches it
    FillStuck(BlockCoord(3, 3));
    RunSeconds(0.35);
    // One list takes both callbacks, so it records their order as well as their times.
    std::vector<std::pair<std::string, double>> calls;
    mSlider->DelSlideStuck = [&] { calls.emplace_back("stuck", eng::Time::GameTime()); };
    mSlider->DelSlideOver = [&] { calls.emplace_back("over", eng::Time::GameTime()); };
    mSlider->mIsActive = true;

    // Read before the swipe, so the delay below is measured from the moment it was accepted.
    const double t0 = eng::Time::GameTime();
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Down);  // row 3 is already at its edge
    RunSeconds(0.1);
    mSlider->mIsActive = false;  // the fight starts meanwhile: the settling still runs to its end
    RunSeconds(0.2);
    EXPECT_EQ(mSlider->mBlockDic.size(), 16u) << "the free cell is filled at 0.25 s";
    // The board is already full and stuck here, yet neither callback may come before the settling
    // ends.
    EXPECT_TRUE(calls.empty());
    RunSeconds(0.35);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "stuck");
    EXPECT_EQ(calls[1].first, "over");
    // The margin allows for the callback falling on a whole frame rather than exactly at 0.55 s.
    EXPECT_NEAR(calls[0].second - t0, 0.55, 0.05);
    EXPECT_FALSE(mSlider->mIsOperating);
}

TEST_F(BlockSliderTest, NotStuckGivesOnlySlideOver) {
    Place(BlockCoord(0, 0), Plain(2));
    int stuck = 0, over = 0;
    mSlider->DelSlideStuck = [&] { ++stuck; };
    mSlider->DelSlideOver = [&] { ++over; };
    mSlider->mIsActive = true;
    eng::SwipeRecognizer::Swipe(eng::SwipeDirection::Up);
    // Longer than the settling of about 0.55 s, so a late stuck call would have been counted too.
    RunSeconds(0.7);
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(over, 1);
}

TEST_F(BlockSliderTest, ReleaseAllSoldiersHandsThemToTheArmyWhereTheyStand) {
    // Moving the board off the origin makes a soldier's world position differ from its place
    // within the board, so mixing up the two would fail the comparison below.
    mSlider->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 9.5f));
    Place(BlockCoord(0, 0), Plain(3));
    Place(BlockCoord(1, 2), Armed(1, 2));
    Place(BlockCoord(3, 1), Plain(7));
    BlockUnit* weapon = Place(BlockCoord(2, 2), Weapon(3));
    RunSeconds(0.35);
    ASSERT_TRUE(weapon->mWeapon);
    // A reference of the test's own, which can still be asked after the release whether the model
    // exists.
    eng::Ref<eng::GameObject> model = weapon->mWeapon;

    // Positions are taken before the release, as that changes the soldiers' parent. The weapon
    // block has no soldier, which leaves three.
    std::vector<std::pair<eng::Ref<game::SoldierUnit>, glm::vec3>> soldiers;
    for (const auto& [coord, ref] : mSlider->mBlockDic)
        if (ref->mSoldier) soldiers.emplace_back(ref->mSoldier, ref->mSoldier->GetTransform().GetPosition());
    ASSERT_EQ(soldiers.size(), 3u);

    mSlider->ReleaseAllSoldiers();
    RunFrames(1);
    EXPECT_EQ(mArmy->SoldierCount(), 3);
    for (const auto& [soldier, pos] : soldiers) {
        ASSERT_TRUE(soldier);
        EXPECT_EQ(soldier->GetTransform().GetParent(), &mArmy->GetTransform());
        EXPECT_EQ(Round(soldier->GetTransform().GetPosition()), Round(pos));
        // The block container is scaled by 1.25 in x and z, and a soldier must not carry that
        // stretch into the army.
        EXPECT_EQ(Round(soldier->GetTransform().GetLossyScale()), glm::vec3(1.0f)) << "unstretched in the battle";
    }
    EXPECT_FALSE(model) << "weapon models are destroyed";
    EXPECT_EQ(mSlider->mBlockDic.size(), 4u) << "the blocks stay on the board";
    // The grades are drawn over the scene: the sunken board must not keep showing them.
    for (const auto& [coord, ref] : mSlider->mBlockDic)
        EXPECT_FALSE(ref->mTxmGrade->IsActiveAndEnabled()) << coord.RowNum << "," << coord.ColNum;

    // Blocks merged away later no longer take their former soldiers with them.
    mSlider->ClearBlocks();
    RunFrames(1);
    EXPECT_EQ(mArmy->SoldierCount(), 3);
}

// Plays one random game on the scene board and on the plain value model, giving both the same
// block and the same slide each time, and compares them after every slide.
TEST_F(BlockSliderTest, SameGameAsTheValueModel) {
    game::BoardModel model;
    for (int swipe = 0; swipe < 120; ++swipe) {
        const auto free = model.FreeCells();
        // A full or stuck game cannot go on, so both sides start again empty together; that turn
        // is used up without a comparison.
        if (free.empty() || !model.CheckSlicable()) {
            Empty();
            model = game::BoardModel();
            continue;
        }
        // Range leaves out its upper bound for integers, so the result is a valid index. The list
        // is known not to be empty here.
        const BlockCoord cell = free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
        // About one block in eight is a weapon, with code 1 to 3; soldiers get grades 1 to 3, low
        // enough for merges to be frequent.
        const BlockTypes types = eng::Random::Range(0, 8) == 0 ? Weapon(eng::Random::Range(1, 4))
                                                               : Plain(eng::Random::Range(1, 4));
        Place(cell, types);
        model.Set(cell, types);
        const auto dir = boardtest::ALL_DIRECTIONS[static_cast<size_t>(eng::Random::Range(0, 4))];
        model.Slide(dir);
        mSlider->SlideBlocks(dir);
        // Without this the board would add a random block of its own, which the model knows
        // nothing about.
        mSlider->StopAllRoutines();
        // Two views are compared: the values read from the blocks themselves, then the model the
        // slider reports. A failure in just one tells which side went astray.
        ASSERT_EQ(Shown(), model) << "swipe " << swipe << "\n" << Dump() << "model\n" << model.ToString();
        ASSERT_EQ(mSlider->Model(), model) << "swipe " << swipe << "\n" << mSlider->Model().ToString();
        RunFrames(1);
    }
}

TEST_F(BlockSliderTest, WeaponBlockTakenUpBecomesAnArmedSoldier) {
    Place(BlockCoord(0, 0), Plain(3));
    BlockUnit* weapon = Place(BlockCoord(0, 1), Weapon(2));
    RunSeconds(0.35);
    ASSERT_TRUE(weapon->mWeapon);
    eng::Ref<eng::GameObject> model = weapon->mWeapon;

    mSlider->SlideBlocks(SlideDirection::Down);
    mSlider->StopAllRoutines();
    RunSeconds(0.4);
    // The block that moved survives the merge, so the former weapon block now holds the soldier.
    ASSERT_EQ(mSlider->GetBlock(BlockCoord(0, 0)), weapon);
    EXPECT_FALSE(model) << "the weapon model goes when the soldier takes it up";
    ASSERT_TRUE(weapon->mSoldier);
    EXPECT_EQ(weapon->mSoldier->UnitType, 10102);
    EXPECT_EQ(weapon->mSoldier->Grade, 3);
    EXPECT_EQ(weapon->mTxmGrade->mText, "3");
    EXPECT_TRUE(weapon->mTxmGrade->IsActiveAndEnabled()) << "the armed soldier shows its grade";
    // One soldier, not two: the one from the merged-away block must be gone.
    EXPECT_EQ(mArmy->SoldierCount(), 1);
}

TEST_F(BlockSliderTest, CrumbleSwitchesTheBoardOffAndDropsTheBlocks) {
    BlockUnit* block = Place(BlockCoord(1, 1), Plain(2));
    RunSeconds(0.35);
    mSlider->mIsActive = true;
    const float y = block->GetTransform().GetPosition().y;
    mSlider->Crumble();
    EXPECT_FALSE(mSlider->mIsActive);
    // A kinematic body ignores gravity, so the block can fall only once this is off.
    EXPECT_FALSE(block->mBody->IsKinematic());
    RunSeconds(0.5);
    // Half a second of free fall under ordinary gravity is about 1.2 units, so 0.5 leaves room to
    // spare.
    EXPECT_LT(block->GetTransform().GetPosition().y, y - 0.5f);
}
