#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace eng {

// A directional light shining along its object's forward.
class Light : public Component {
public:
    Color mColor{1.0f, 0.97f, 0.9f, 1.0f};
    float mIntensity = 1.0f;
    float mAmbient = 0.35f;
};

}  // namespace eng
