/*
 * Works out a first window's size and place with plain arithmetic, without asking the window
 * system.
 */
#include "render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace render {

WindowFit WindowFit::Into(const glm::ivec2& pWanted, const glm::ivec2& pUsableMin, const glm::ivec2& pUsableSize,
                          int pTitleBar) {
    WindowFit fit;
    fit.Size = pWanted;
    if (pUsableSize.x <= 0 || pUsableSize.y <= pTitleBar || pWanted.x <= 0 || pWanted.y <= 0) return fit;
    const glm::ivec2 room(pUsableSize.x, pUsableSize.y - pTitleBar);
    // The 1.0 means it never enlarges. Wanting 800 by 1600 in a room of 1440 by 800 gives scale
    // 0.5 and 400 by 800, placed 520 from the left.
    const double scale = std::min({1.0, static_cast<double>(room.x) / pWanted.x, static_cast<double>(room.y) / pWanted.y});
    fit.Size = glm::ivec2(std::max(1, static_cast<int>(std::floor(pWanted.x * scale))),
                          std::max(1, static_cast<int>(std::floor(pWanted.y * scale))));
    fit.Placed = true;
    fit.Position = pUsableMin + glm::ivec2((room.x - fit.Size.x) / 2, pTitleBar + (room.y - fit.Size.y) / 2);
    return fit;
}

}  // namespace render
