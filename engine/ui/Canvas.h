#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The root of an interface: its descendants with a UIRect are laid out in canvas pixels with the
// origin at the bottom-left corner and Y up. The canvas is the reference resolution, 1080 x 1920
// (portrait), widened or heightened to the screen's shape: the reference area always fits whole
// and centred, and an element stretched over its parent reaches every edge of the screen, in
// landscape too. The renderer scales the canvas to the window. A canvas makes sure an EventSystem
// exists.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Canvases with a higher order are drawn, and hit, above the others.
    int mSortingOrder = 0;

    static glm::vec2 ReferenceResolution() { return {REFERENCE_WIDTH, REFERENCE_HEIGHT}; }
    // The canvas for a screen of that size (any unit): the reference for a screen of its shape or
    // an empty one.
    static glm::vec2 SizeFor(const glm::vec2& pScreen);
    // The canvas for the device's screen now.
    static glm::vec2 Size();

    // Every text's size is multiplied by this (the player's text size: 1, 1.25, 1.5); a text too
    // large for its rectangle still shrinks to fit it.
    static float TextScale();
    static void SetTextScale(float pScale);

    void Awake() override;
};

}  // namespace eng
