#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "render/Screenshot.h"

namespace {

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
