#include "game/board/BlockCoord.h"

namespace game {

std::string BlockCoord::ToString() const {
    return "[" + std::to_string(RowNum) + "," + std::to_string(ColNum) + "]";
}

}  // namespace game
