#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace eng {

// Text drawn in the 3D world at its object's transform, facing the camera (grade numbers).
class TextMesh : public Component {
public:
    std::string mText;
    Color mColor{};
    float mHeight = 0.5f;  // world units
};

}  // namespace eng
