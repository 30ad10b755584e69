#pragma once
#include <utility>
#include <vector>

#include "engine/graphics/Color.h"

namespace eng {

// Colours the renderer shows in place of others (a palette for colour vision, say): objects keep
// their own colours, the picture shows the swaps. A swap matches a colour's red, green and blue
// exactly and keeps its alpha.
class Palette {
public:
    static void SetSwaps(std::vector<std::pair<Color, Color>> pSwaps);
    static Color Shown(const Color& pColor);
};

}  // namespace eng
