#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace game {

// Names one cell of the board. It keys the board's block map, so it compares and hashes by value.
struct BlockCoord {
    int RowNum = 0;
    int ColNum = 0;

    BlockCoord() = default;
    BlockCoord(int pRow, int pCol) : RowNum(pRow), ColNum(pCol) {}

    bool operator==(const BlockCoord&) const = default;
    // "[row,col]", as the board's log lines and dumps show a cell.
    std::string ToString() const;
};

}  // namespace game

template <>
struct std::hash<game::BlockCoord> {
    std::size_t operator()(const game::BlockCoord& pCoord) const noexcept {
        return std::hash<long long>{}((static_cast<long long>(pCoord.RowNum) << 32) ^
                                      static_cast<unsigned int>(pCoord.ColNum));
    }
};
