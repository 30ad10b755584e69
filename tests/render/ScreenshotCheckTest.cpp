#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "render/Screenshot.h"

namespace {

render::Image Load(const std::string& pPath) {
    render::Image img;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(pPath.c_str(), &w, &h, &n, 4);
    if (!data) return img;
    img.Width = w;
    img.Height = h;
    img.Rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

// Shares of clearly blue (the player's army) and clearly red (the enemy's) pixels below the
// interface's top bar, where only the scene is.
std::pair<double, double> ArmyColours(const render::Image& pImage) {
    int blue = 0, red = 0, all = 0;
    for (int y = pImage.Height * 16 / 100; y < pImage.Height; ++y)
        for (int x = 0; x < pImage.Width; ++x) {
            const unsigned char* p = pImage.Rgba.data() + (static_cast<size_t>(y) * pImage.Width + x) * 4;
            const int r = p[0], g = p[1], b = p[2];
            blue += b > r + 70 && g * 10 < b * 7;  // not the sky's paler blue
            red += r > g + 80 && r > b + 70;
            ++all;
        }
    return {static_cast<double>(blue) / all, static_cast<double>(red) / all};
}

// The end-to-end pictures: the board holds the player's soldiers; once the fight is on, both
// armies stand on the field.
TEST(ScreenshotCheck, BoardShowsSoldiersAndBattleShowsBothArmies) {
    const char* board = std::getenv("GL_E2E_BOARD");
    const char* battle = std::getenv("GL_E2E_BATTLE");
    if (!board || !battle) GTEST_SKIP() << "GL_E2E_BOARD and GL_E2E_BATTLE not set";
    const render::Image b = Load(board), f = Load(battle);
    ASSERT_GT(b.Width, 0) << board;
    ASSERT_GT(f.Width, 0) << battle;
    EXPECT_GT(ArmyColours(b).first, 0.002) << "no soldiers on the board";
    const auto [blue, red] = ArmyColours(f);
    EXPECT_GT(blue, 0.001) << "no friendly soldiers on the field";
    EXPECT_GT(red, 0.0003) << "no enemy soldiers on the field";
}

// Reads the pictures the end-to-end script names in GL_E2E_SHOTS (nothing to do without it).
TEST(ScreenshotCheck, PicturesAreNeitherBlankNorOneColour) {
    const char* shots = std::getenv("GL_E2E_SHOTS");
    if (!shots) GTEST_SKIP() << "GL_E2E_SHOTS not set";
    std::istringstream list(shots);
    std::string path;
    int checked = 0;
    while (list >> path) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr) << path << " is missing or not a picture";
        render::Image img;
        img.Width = w;
        img.Height = h;
        img.Rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        const render::ImageVariety v = render::MeasureVariety(img);
        EXPECT_GT(v.Colours, 64) << path;
        EXPECT_LT(v.DominantShare, 0.75) << path;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(ScreenshotCheck, VarietyTellsAOneColourPictureFromAScene) {
    render::Image flat;
    flat.Width = flat.Height = 64;
    flat.Rgba.assign(64 * 64 * 4, 200);
    const render::ImageVariety f = render::MeasureVariety(flat);
    EXPECT_EQ(f.Colours, 1);
    EXPECT_DOUBLE_EQ(f.DominantShare, 1.0);
    render::Image ramp = flat;
    for (int i = 0; i < 64 * 64; ++i) ramp.Rgba[i * 4] = static_cast<std::uint8_t>(i % 256);
    EXPECT_GT(render::MeasureVariety(ramp).Colours, 200);
}

}  // namespace
