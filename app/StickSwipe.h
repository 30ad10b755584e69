#pragma once
#include "engine/ui/SwipeGesture.h"

// Turns a pad's stick into swipes, one for each push: a push counts once the stick leaves the
// middle far enough along one axis, the stronger one, and the next push only after it came back.
class StickSwipe {
public:
    // Shares of the stick's full travel.
    static constexpr float PUSH = 0.6f;
    static constexpr float REST = 0.3f;

    // The stick's position now, each axis from -1 to 1 with +Y down (as pads report it); the swipe
    // of a new push, else None.
    eng::SwipeDirection Update(float pX, float pY);

private:
    bool mPushed = false;
};
