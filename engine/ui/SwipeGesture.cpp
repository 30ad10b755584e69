/*
 * Maps each swipe direction to a fixed string.
 */
#include "engine/ui/SwipeGesture.h"

namespace eng {

const char* SwipeDirectionName(SwipeDirection pDirection) {
    switch (pDirection) {
        case SwipeDirection::Left: return "Left";
        case SwipeDirection::Right: return "Right";
        case SwipeDirection::Up: return "Up";
        case SwipeDirection::Down: return "Down";
        case SwipeDirection::UpLeft: return "UpLeft";
        case SwipeDirection::UpRight: return "UpRight";
        case SwipeDirection::DownLeft: return "DownLeft";
        case SwipeDirection::DownRight: return "DownRight";
        // None leaves the switch and shares the final return with values outside the enum. Having
        // no default label lets compilers warn about an unhandled direction.
        case SwipeDirection::None: break;
    }
    return "None";
}

}  // namespace eng
