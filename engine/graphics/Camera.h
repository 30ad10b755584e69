#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

#include <glm/glm.hpp>

namespace eng {

// The view the renderer draws from: the object's position, looking along its forward (+Z).
class Camera : public Component {
public:
    float mFieldOfView = 60.0f;  // vertical, degrees
    // An off-centre lens: what an unshifted picture shows at this height (-1 bottom .. 1 top)
    // shows in the middle instead. The camera's place and angles stay; only the frame slides.
    float mLensShift = 0.0f;
    // When set, the picture closes in on a box given as tangents of angles off the camera's axis
    // (x: half its width; y and z: its lowest and highest heights), with mFocusMargin of the half
    // picture free round it, sliding the frame rather than turning the camera: never past what
    // mFieldOfView shows, never narrower than mMinFieldOfView. The renderer fits it to the
    // picture's shape, and mLensShift is then ignored.
    bool mHasFocus = false;
    glm::vec3 mFocus{0.0f};
    float mFocusMargin = 0.08f;
    float mMinFieldOfView = 0.0f;
    float mNear = 0.1f;
    float mFar = 200.0f;
    Color mBackground = Color::Rgb(120, 180, 230);

    // The camera the renderer uses: the first active one that was enabled.
    static Camera* Main();
};

}  // namespace eng
