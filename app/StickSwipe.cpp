/*
 * Reports one swipe per push, using two thresholds so that a stick trembling near PUSH does not
 * repeat it: readings of 0.7, 0.5, 0.2 and 0.65 give a swipe, None, None and a swipe.
 */
#include "StickSwipe.h"

#include <algorithm>
#include <cmath>

eng::SwipeDirection StickSwipe::Update(float pX, float pY) {
    const float reach = std::max(std::fabs(pX), std::fabs(pY));
    if (mPushed) {
        if (reach < REST) mPushed = false;
        return eng::SwipeDirection::None;
    }
    if (reach < PUSH) return eng::SwipeDirection::None;
    mPushed = true;
    // An exact diagonal counts as horizontal.
    if (std::fabs(pX) >= std::fabs(pY)) return pX > 0 ? eng::SwipeDirection::Right : eng::SwipeDirection::Left;
    return pY > 0 ? eng::SwipeDirection::Down : eng::SwipeDirection::Up;
}
