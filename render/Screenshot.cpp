/*
 * Copies the GL back buffer into an Image, saves an Image as PNG, and measures how varied its
 * colours are. All three work on tightly packed RGBA with the top row first, and each copes with
 * an empty picture.
 */
#include "render/Screenshot.h"

#include "render/Gl.h"
#include <stb_image_write.h>

#include <algorithm>
#include <unordered_map>

namespace render {

// Negative sizes count as 0 and give an empty image without touching GL.
Image ReadBackBuffer(const glm::ivec2& pSize) {
    Image img;
    img.Width = std::max(pSize.x, 0);
    img.Height = std::max(pSize.y, 0);
    img.Rgba.resize(static_cast<size_t>(img.Width) * img.Height * 4);
    if (img.Rgba.empty()) return img;
    // The buffer has no room for padding between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, img.Width, img.Height, GL_RGBA, GL_UNSIGNED_BYTE, img.Rgba.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(img.Width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 trade places and row 2
    // stays.
    for (int y = 0; y < img.Height / 2; ++y) {
        std::uint8_t* a = img.Rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = img.Rgba.data() + static_cast<size_t>(img.Height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // Blending leaves arbitrary alpha behind, which would make the saved picture see-through.
    for (size_t i = 3; i < img.Rgba.size(); i += 4) img.Rgba[i] = 255;
    return img;
}

bool WritePng(const std::string& pPath, const Image& pImage) {
    if (pImage.Width <= 0 || pImage.Height <= 0) return false;
    // This stb setting is global, so it is set on every write.
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(pPath.c_str(), pImage.Width, pImage.Height, 4, pImage.Rgba.data(), pImage.Width * 4) != 0;
}

ImageVariety MeasureVariety(const Image& pImage) {
    ImageVariety v;
    if (pImage.Width <= 0 || pImage.Height <= 0) return v;
    std::unordered_map<std::uint32_t, int> counts;
    int samples = 0;
    // About 120 samples along the shorter side: 1080 by 1920 gives a step of 9. Pictures under 240
    // are read pixel by pixel.
    const int step = std::max(1, std::min(pImage.Width, pImage.Height) / 120);
    for (int y = 0; y < pImage.Height; y += step)
        for (int x = 0; x < pImage.Width; x += step) {
            const std::uint8_t* p = pImage.Rgba.data() + (static_cast<size_t>(y) * pImage.Width + x) * 4;
            const std::uint32_t key = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
            ++counts[key];
            ++samples;
        }
    int top = 0;
    for (const auto& [k, n] : counts) top = std::max(top, n);
    v.Colours = static_cast<int>(counts.size());
    v.DominantShare = samples ? static_cast<double>(top) / samples : 0.0;
    return v;
}

}  // namespace render
