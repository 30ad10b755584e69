/*
 * Plays the merge board on plain values: a 4 x 4 array of optional cells, copied from a live board
 * or filled through Set. Slide turns a direction into four lines and hands each to SlideLine,
 * which calls back through a small local adapter to move and merge cells in that array.
 * CheckSlicable, ArmyPoint and ToString only read the array, so they can be called between slides
 * at no cost to its state.
 */
#include "game/board/BoardModel.h"

#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "game/board/SlideLine.h"

namespace game {

namespace {

int Index(const BlockCoord& pCoord) { return pCoord.RowNum * BoardModel::SIDE + pCoord.ColNum; }

bool OnBoard(const BlockCoord& pCoord) {
    return pCoord.RowNum >= 0 && pCoord.RowNum < BoardModel::SIDE && pCoord.ColNum >= 0 &&
           pCoord.ColNum < BoardModel::SIDE;
}

}  // namespace

BoardModel BoardModel::FromSlider(const BlockSlider& pSlider) {
    BoardModel model;
    // Entries whose block is gone or whose coordinate lies outside the 4 x 4 area are skipped.
    for (const auto& [coord, block] : pSlider.mBlockDic)
        if (const BlockUnit* unit = block.Get(); unit && OnBoard(coord))
            model.Set(coord, unit->Types());
    return model;
}

const std::optional<BlockTypes>& BoardModel::At(const BlockCoord& pCoord) const {
    // The method returns a reference, so an off-board coordinate needs a lasting empty value to
    // refer to.
    static const std::optional<BlockTypes> sNone;
    return OnBoard(pCoord) ? mCells[Index(pCoord)] : sNone;
}

void BoardModel::Set(const BlockCoord& pCoord, const BlockTypes& pTypes) {
    if (OnBoard(pCoord)) mCells[Index(pCoord)] = pTypes;
}

void BoardModel::Clear(const BlockCoord& pCoord) {
    if (OnBoard(pCoord)) mCells[Index(pCoord)].reset();
}

int BoardModel::Count() const {
    int n = 0;
    for (const auto& c : mCells) n += c.has_value();
    return n;
}

std::vector<BlockCoord> BoardModel::FreeCells() const {
    std::vector<BlockCoord> out;
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            if (!mCells[r * SIDE + c]) out.emplace_back(r, c);
    return out;
}

BoardModel::SlideResult BoardModel::Slide(SlideDirection pDir) {
    SlideResult result;
    // Up and Down run along a row, toward column 3 and column 0; Left and Right run along a
    // column, toward row 0 and row 3.
    const bool fixRow = pDir == SlideDirection::Up || pDir == SlideDirection::Down;
    const int delta = (pDir == SlideDirection::Down || pDir == SlideDirection::Left) ? 1 : -1;
    for (int fixed = 0; fixed < SIDE; ++fixed) {
        struct Line {
            BoardModel& Board;
            SlideResult& Result;
            int Fixed;
            bool FixRow;
            int Delta;
            std::optional<BlockTypes>& Cell(int pStep) {
                // Step 0 is the leading edge: for Up in row 2, step 1 is column 2, so index 10.
                const int k = (Delta > 0 ? 0 : SIDE - 1) + pStep * Delta;
                return Board.mCells[FixRow ? Fixed * SIDE + k : k * SIDE + Fixed];
            }
            bool Has(int pStep) { return Cell(pStep).has_value(); }
            bool CanMerge(int pA, int pB) { return BlockRules::CheckMergable(*Cell(pA), *Cell(pB)); }
            void Move(int pSrc, int pDst) {
                if (pSrc == pDst) return;
                Cell(pDst) = Cell(pSrc);
                Cell(pSrc).reset();
                ++Result.Moves;
            }
            void Merge(int pSrc, int pDst) {
                // The outcome is taken before either cell changes. A weapon used here lives on in
                // the soldier code, hence the -1 below.
                const BlockRules::Outcome o = BlockRules::MergeOutcome(*Cell(pSrc), *Cell(pDst));
                Cell(pDst) = BlockTypes{o.SoldierType, -1, o.Grade};
                Cell(pSrc).reset();
                ++Result.Merges;
            }
        } line{*this, result, fixed, fixRow, delta};
        SlideLine(line, SIDE);
    }
    return result;
}

bool BoardModel::CheckSlicable() const {
    // A free cell counts as room to slide. Past this line every cell is filled, which the
    // dereferences below rely on.
    if (Count() < SIDE * SIDE) return true;
    for (int r = 0; r + 1 < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            if (BlockRules::CheckMergable(*mCells[r * SIDE + c], *mCells[(r + 1) * SIDE + c])) return true;
    for (int c = 0; c + 1 < SIDE; ++c)
        for (int r = 0; r < SIDE; ++r)
            if (BlockRules::CheckMergable(*mCells[r * SIDE + c], *mCells[r * SIDE + c + 1])) return true;
    return false;
}

// An upgrade keeps the sum: two grade 2 blocks count 4 + 4, and the grade 3 block they form counts
// 8.
int BoardModel::ArmyPoint() const {
    int points = 0;
    for (const auto& c : mCells)
        if (c && c->SoldierType > 0) points += 1 << c->Grade;
    return points;
}

std::string BoardModel::ToString() const {
    std::string out;
    for (int r = 0; r < SIDE; ++r) {
        for (int c = 0; c < SIDE; ++c) {
            const auto& cell = mCells[r * SIDE + c];
            if (c) out += ' ';
            out += cell ? std::to_string(cell->SoldierType) + "/" + std::to_string(cell->WeaponType) + "/" +
                              std::to_string(cell->Grade)
                        : "-";
        }
        out += '\n';
    }
    return out;
}

}  // namespace game
