#pragma once
#include <array>
#include <vector>

#include "game/board/BlockCoord.h"
#include "game/board/SlideDirection.h"

namespace boardtest {

inline constexpr std::array<game::SlideDirection, 4> ALL_DIRECTIONS = {
    game::SlideDirection::Up, game::SlideDirection::Down, game::SlideDirection::Left, game::SlideDirection::Right};

// The cell at pStep from the leading edge of line pLine when sliding in pDir on a 4 x 4 board.
inline game::BlockCoord CellOf(game::SlideDirection pDir, int pLine, int pStep) {
    switch (pDir) {
        case game::SlideDirection::Up: return {pLine, 3 - pStep};
        case game::SlideDirection::Down: return {pLine, pStep};
        case game::SlideDirection::Left: return {pStep, pLine};
        default: return {3 - pStep, pLine};
    }
}

// One line of plain soldier grades from the leading edge; 0 is an empty cell.
struct SlideCase {
    std::array<int, 4> Before;
    std::array<int, 4> After;
};

inline const std::vector<SlideCase>& SlideTable() {
    static const std::vector<SlideCase> table = {
        // merges: a block just formed takes in the next of its grade, pairs go from the edge, a
        // merge reaches across a gap (and the block it forms stays beside its equal), grade 10 is
        // the top and merges no more
        {{1, 1, 2, 3}, {4, 0, 0, 0}},
        {{1, 1, 1, 1}, {2, 2, 0, 0}},
        {{2, 0, 2, 2}, {3, 2, 0, 0}},
        {{3, 2, 0, 2}, {3, 3, 0, 0}},
        {{10, 10, 9, 9}, {10, 10, 10, 0}},
        // no merge at all: a lone block travels to the edge, a full line of distinct grades stays
        {{0, 0, 0, 5}, {5, 0, 0, 0}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    return table;
}

}  // namespace boardtest
