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
    // A badge is a disc of mBadgeColor, mHeight across, with the text on it, drawn over the finished
    // scene: whatever stands in front of its place never hides it, and it never shrinks below a
    // size that can be read.
    bool mBadge = false;
    Color mBadgeColor = Color::Rgb(40, 48, 90);
};

}  // namespace eng
