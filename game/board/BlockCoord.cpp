#include "game/board/BlockCoord.h"

namespace game {

std::string BlockCoord::ToString() const {
    // Appended piece by piece: GCC 12 at -O3 reports a false overlapping copy for "[" + text.
    std::string text(1, '[');
    text += std::to_string(RowNum);
    text += ',';
    text += std::to_string(ColNum);
    text += ']';
    return text;
}

}  // namespace game
