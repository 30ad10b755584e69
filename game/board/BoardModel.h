#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"
#include "game/board/SlideDirection.h"
#include "game/board/SlideLine.h"

namespace game {

// The board's values without scene objects, and the slide rules on them. The board keeps one in
// step with its blocks and animates the moves and merges it makes; bots copy it to try a swipe
// before making it.
class BoardModel {
public:
    static constexpr int SIDE = 4;

    // The lines one swipe slides: rows (pFixRow) or columns, each toward the end pDelta points to.
    struct Sweep {
        bool FixRow = true;
        int Delta = 1;
    };
    // None for SlideDirection::None.
    static std::optional<Sweep> SweepOf(SlideDirection pDir);

    const std::optional<BlockTypes>& At(const BlockCoord& pCoord) const;
    void Set(const BlockCoord& pCoord, const BlockTypes& pTypes);
    void Clear(const BlockCoord& pCoord);
    int Count() const;
    std::vector<BlockCoord> FreeCells() const;

    struct SlideResult {
        int Moves = 0;
        int Merges = 0;
        bool Changed() const { return Moves + Merges > 0; }
    };
    // One swipe: every line toward the direction's edge, in increasing line number.
    SlideResult Slide(SlideDirection pDir);
    // One line of a swipe (SlideLine), walked on this model's cells: (pFixedIdx, k) for a row,
    // (k, pFixedIdx) for a column, step 0 at k = 0 when pDelta is positive, else at the far end.
    // pMove(src, dst) and pMerge(src, dst) make each move and merge; they must change this model
    // too, since the walk reads the cells as it goes (a merged block takes in the next one).
    template <typename MoveFn, typename MergeFn>
    void SlideOnce(int pFixedIdx, bool pFixRow, int pTotalCount, int pDelta, MoveFn&& pMove, MergeFn&& pMerge);
    // False when no swipe can change the board.
    bool CheckSlicable() const;
    // Sum of 2^grade over the soldier blocks, as the army display counts them.
    int ArmyPoint() const;
    // Rows of "type/weapon/grade" or "-" per cell, for messages.
    std::string ToString() const;

    bool operator==(const BoardModel&) const = default;

private:
    bool CanMerge(const BlockCoord& pA, const BlockCoord& pB) const;

    std::array<std::optional<BlockTypes>, SIDE * SIDE> mCells{};
};

template <typename MoveFn, typename MergeFn>
void BoardModel::SlideOnce(int pFixedIdx, bool pFixRow, int pTotalCount, int pDelta, MoveFn&& pMove,
                           MergeFn&& pMerge) {
    struct Line {
        BoardModel& Board;
        MoveFn& OnMove;
        MergeFn& OnMerge;
        int Fixed;
        bool FixRow;
        int Start;
        int Delta;
        BlockCoord Cell(int pStep) const {
            const int k = Start + pStep * Delta;
            return FixRow ? BlockCoord(Fixed, k) : BlockCoord(k, Fixed);
        }
        bool Has(int pStep) const { return Board.At(Cell(pStep)).has_value(); }
        bool CanMerge(int pA, int pB) const { return Board.CanMerge(Cell(pA), Cell(pB)); }
        void Move(int pSrc, int pDst) { OnMove(Cell(pSrc), Cell(pDst)); }
        void Merge(int pSrc, int pDst) { OnMerge(Cell(pSrc), Cell(pDst)); }
    } line{*this, pMove, pMerge, pFixedIdx, pFixRow, pDelta > 0 ? 0 : pTotalCount - 1, pDelta};
    SlideLine(line, pTotalCount);
}

}  // namespace game
