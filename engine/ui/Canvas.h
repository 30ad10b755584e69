#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The root of an interface: its descendants with a UIRect are laid out against the reference
// resolution, 1080 x 1920 (portrait), in canvas pixels with the origin at the bottom-left corner and
// Y up. The renderer scales the canvas to the window. A canvas makes sure an EventSystem exists.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Canvases with a higher order are drawn, and hit, above the others.
    int mSortingOrder = 0;

    static glm::vec2 ReferenceResolution() { return {REFERENCE_WIDTH, REFERENCE_HEIGHT}; }

    void Awake() override;
};

}  // namespace eng
