#pragma once
#include <glm/glm.hpp>

namespace eng {

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight };

// What a swipe-end event carries.
struct SwipeGesture {
    SwipeDirection Direction = SwipeDirection::None;
    glm::vec2 StartPoint{0.0f};
    glm::vec2 EndPoint{0.0f};    // where the drag was when it became a swipe
    float Duration = 0.0f;       // unscaled seconds from the press to the report
    bool StartedOnUI = false;    // the press landed on an interface element
    bool FromKeyboard = false;
};

const char* SwipeDirectionName(SwipeDirection pDirection);

}  // namespace eng
