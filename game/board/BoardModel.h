#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"
#include "game/board/SlideDirection.h"

namespace game {

class BlockSlider;

// The board's values without scene objects: the same slide and merge rules as BlockSlider, for
// bots that try a swipe before making it and for measuring the rules alone.
class BoardModel {
public:
    static constexpr int SIDE = 4;

    BoardModel() = default;
    // The values of the blocks standing on a board now.
    static BoardModel FromSlider(const BlockSlider& pSlider);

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
    // False when no swipe can change the board.
    bool CheckSlicable() const;
    // Sum of 2^grade over the soldier blocks, as the army display counts them.
    int ArmyPoint() const;
    // Rows of "type/weapon/grade" or "-" per cell, for messages.
    std::string ToString() const;

    bool operator==(const BoardModel&) const = default;

private:
    std::array<std::optional<BlockTypes>, SIDE * SIDE> mCells{};
};

}  // namespace game
