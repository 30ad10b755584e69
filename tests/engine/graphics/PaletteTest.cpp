#include <gtest/gtest.h>

#include "engine/graphics/Palette.h"

namespace {

// A swap shows in place of its colour, with the colour's own alpha; other colours show as they
// are; no swaps, no change.
TEST(PaletteTest, SwapsShowInPlaceOfTheirColoursKeepingAlpha) {
    using eng::Color;
    eng::Palette::SetSwaps({{Color::Rgb(222, 60, 48), Color::Rgb(232, 140, 0)}});
    struct Case {
        Color In, Out;
    };
    for (const Case c : {Case{Color::Rgb(222, 60, 48), Color::Rgb(232, 140, 0)},
                         Case{Color::Rgb(222, 60, 48, 0.5f), Color::Rgb(232, 140, 0, 0.5f)},
                         Case{Color::Rgb(52, 116, 235), Color::Rgb(52, 116, 235)}})
        EXPECT_EQ(eng::Palette::Shown(c.In), c.Out);
    eng::Palette::SetSwaps({});
    EXPECT_EQ(eng::Palette::Shown(Color::Rgb(222, 60, 48)), Color::Rgb(222, 60, 48));
}

}  // namespace
