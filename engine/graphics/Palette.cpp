/*
 * Keeps one shared list of colour swaps and looks colours up in it; setting a list replaces the
 * previous one.
 */
#include "engine/graphics/Palette.h"

namespace eng {
namespace {

std::vector<std::pair<Color, Color>>& Swaps() {
    static std::vector<std::pair<Color, Color>> sSwaps;
    return sSwaps;
}

}  // namespace

void Palette::SetSwaps(std::vector<std::pair<Color, Color>> pSwaps) { Swaps() = std::move(pSwaps); }

Color Palette::Shown(const Color& pColor) {
    // The first match wins and is not looked up again, so two colours can trade places.
    for (const auto& [from, to] : Swaps())
        if (from.R == pColor.R && from.G == pColor.G && from.B == pColor.B) return {to.R, to.G, to.B, pColor.A};
    return pColor;
}

}  // namespace eng
