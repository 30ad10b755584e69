/*
 * Holds the board's values in one flat array of optional cells and works out a swipe on them
 * without touching scene objects. A direction becomes a sweep (rows or columns, and a walking
 * sense), and the shared line walk then calls back into the move and merge steps, which rewrite
 * the cells at once. Cell access through coordinates is bounds-checked, while the slide's
 * callbacks index directly.
 */
#include "game/board/BoardModel.h"

namespace game {

namespace {

int Index(const BlockCoord& pCoord) { return pCoord.RowNum * BoardModel::SIDE + pCoord.ColNum; }

// Must hold before Index is used: (0, 4) would give 4, which is the cell of (1, 0).
bool OnBoard(const BlockCoord& pCoord) {
    return pCoord.RowNum >= 0 && pCoord.RowNum < BoardModel::SIDE && pCoord.ColNum >= 0 &&
           pCoord.ColNum < BoardModel::SIDE;
}

}  // namespace

std::optional<BoardModel::Sweep> BoardModel::SweepOf(SlideDirection pDir) {
    switch (pDir) {
        // With the row fixed and a delta of -1, step 0 is column 3, so blocks gather at the
        // high-column end.
        case SlideDirection::Up: return Sweep{true, -1};
        case SlideDirection::Down: return Sweep{true, +1};
        case SlideDirection::Left: return Sweep{false, +1};
        case SlideDirection::Right: return Sweep{false, -1};
        default: return std::nullopt;
    }
}

const std::optional<BlockTypes>& BoardModel::At(const BlockCoord& pCoord) const {
    // Gives off-board reads an empty cell that outlives the call, since the result is a reference.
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
    const std::optional<Sweep> sweep = SweepOf(pDir);
    if (!sweep) return result;
    auto move = [&](const BlockCoord& pSrc, const BlockCoord& pDst) {
        if (pSrc == pDst) return;
        mCells[Index(pDst)] = mCells[Index(pSrc)];
        mCells[Index(pSrc)].reset();
        ++result.Moves;
    };
    auto merge = [&](const BlockCoord& pSrc, const BlockCoord& pDst) {
        // The outcome is taken from both cells before either is overwritten; the source is the
        // moving block.
        const BlockRules::Outcome o = BlockRules::MergeOutcome(*mCells[Index(pSrc)], *mCells[Index(pDst)]);
        mCells[Index(pDst)] = BlockTypes{o.SoldierType, -1, o.Grade};
        mCells[Index(pSrc)].reset();
        // A block that crosses a gap and merges counts as one merge and no move.
        ++result.Merges;
    };
    for (int fixed = 0; fixed < SIDE; ++fixed) SlideOnce(fixed, sweep->FixRow, SIDE, sweep->Delta, move, merge);
    return result;
}

bool BoardModel::CanMerge(const BlockCoord& pA, const BlockCoord& pB) const {
    const std::optional<BlockTypes>& a = At(pA);
    const std::optional<BlockTypes>& b = At(pB);
    return a && b && BlockRules::CheckMergable(*a, *b);
}

bool BoardModel::CheckSlicable() const {
    // On a full board nothing can move, so only a mergeable neighbour pair is left to look for;
    // the rule is symmetric, so each pair is tested once.
    if (Count() < SIDE * SIDE) return true;
    for (int r = 0; r + 1 < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            if (CanMerge(BlockCoord(r, c), BlockCoord(r + 1, c))) return true;
    for (int c = 0; c + 1 < SIDE; ++c)
        for (int r = 0; r < SIDE; ++r)
            if (CanMerge(BlockCoord(r, c), BlockCoord(r, c + 1))) return true;
    return false;
}

int BoardModel::ArmyPoint() const {
    int points = 0;
    // Grades 1 and 3 give 2 + 8 = 10; weapon blocks, with soldier type -1, add nothing.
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
