#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace render {

// RGBA pixels, top row first.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

// The current back buffer; read it before the swap, after which its content is undefined.
Image ReadBackBuffer(const glm::ivec2& pSize);
bool WritePng(const std::string& pPath, const Image& pImage);

// How many distinct colours the picture has (counted on a coarse grid) and the share of the
// most common one: a blank or one-colour picture shows as 1 and 1.0.
struct ImageVariety {
    int Colours = 0;
    double DominantShare = 0.0;
};
ImageVariety MeasureVariety(const Image& pImage);

}  // namespace render
