/*
 * Checks the value model of the board without an engine or scene. It runs the same slide table as
 * the live board's tests, so both are held to one set of results, and then checks when a board
 * counts as stuck.
 */
#include <gtest/gtest.h>

#include "BoardCases.h"
#include "game/board/BoardModel.h"

using game::BlockCoord;
using game::BlockTypes;
using game::BoardModel;

namespace {

BlockTypes Plain(int pGrade) { return {10100, -1, pGrade}; }

}  // namespace

TEST(BoardModelTest, SlideTableHoldsOnEveryLineInEveryDirection) {
    for (const auto dir : boardtest::ALL_DIRECTIONS) {
        for (const auto& row : boardtest::SlideTable()) {
            BoardModel model;
            for (int line = 0; line < 4; ++line)
                for (int step = 0; step < 4; ++step)
                    if (row.Before[step]) model.Set(boardtest::CellOf(dir, line, step), Plain(row.Before[step]));
            model.Slide(dir);
            for (int line = 0; line < 4; ++line)
                for (int step = 0; step < 4; ++step) {
                    // An empty cell holds no value and is read as grade 0, which is how the table
                    // writes it.
                    const auto& cell = model.At(boardtest::CellOf(dir, line, step));
                    const int grade = cell ? cell->Grade : 0;
                    EXPECT_EQ(grade, row.After[step]) << "direction " << static_cast<int>(dir) << " line " << line
                                                      << " step " << step << "\n"
                                                      << model.ToString();
                }
        }
    }
}

TEST(BoardModelTest, StuckOnlyWhenFullWithoutMergeableNeighbours) {
    BoardModel model;
    // A checkerboard of grades 1 and 2: no neighbours match.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) model.Set(BlockCoord(r, c), Plain((r + c) % 2 ? 2 : 1));
    EXPECT_FALSE(model.CheckSlicable());
    for (const auto dir : boardtest::ALL_DIRECTIONS) {
        // A slide changes the model it is called on, so each direction gets its own copy.
        BoardModel copy = model;
        EXPECT_FALSE(copy.Slide(dir).Changed());
    }
    BoardModel oneMatch = model;
    // Row 3 and column 2 add up to an odd number, so this cell held a 2. As a 1 it equals its
    // neighbours, and the full board can move again.
    oneMatch.Set(BlockCoord(3, 2), Plain(1));  // equal to its neighbour (3,3)
    EXPECT_TRUE(oneMatch.CheckSlicable());
    // One free cell is enough on its own, as no neighbours match here.
    model.Clear(BlockCoord(0, 0));
    EXPECT_TRUE(model.CheckSlicable());
    EXPECT_EQ(model.FreeCells(), std::vector<BlockCoord>{BlockCoord(0, 0)});
}
