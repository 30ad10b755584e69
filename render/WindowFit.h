#pragma once
#include <glm/glm.hpp>

namespace render {

// Where a first window goes on a screen: its size, shrunk (keeping its shape) until it and its
// title bar fit the display's usable area (the screen less the panels and docks), and its place,
// centred in that area with the title bar inside it.
struct WindowFit {
    // Room kept above the window for a title bar whose height is not known before the window is shown.
    static constexpr int TITLE_BAR = 40;

    glm::ivec2 Position{0};  // of the window's content, in screen coordinates
    glm::ivec2 Size{0};
    bool Placed = false;  // false: the area was unknown, and the size is the wanted one

    // pUsableMin, pUsableSize: the usable area; an empty area leaves pWanted as it is.
    static WindowFit Into(const glm::ivec2& pWanted, const glm::ivec2& pUsableMin, const glm::ivec2& pUsableSize,
                          int pTitleBar = TITLE_BAR);
};

}  // namespace render
