#include "engine/graphics/HealthBar.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

void HealthBar::OnEnable() {
    if (!mStartsEmptied) return;
    mFill = 0.0f;
    mChanged = Time::GameTime();
}

void HealthBar::SetFill(float pFill, double pNow) {
    const float fill = std::clamp(pFill, 0.0f, 1.0f);
    if (fill < mFill) mHit = pNow;
    const bool wasPartial = mFill > 0.0f && mFill < 1.0f;
    const bool isPartial = fill > 0.0f && fill < 1.0f;
    if (wasPartial != isPartial) mChanged = pNow;
    mFill = fill;
}

float HealthBar::Opacity(double pNow) const {
    if (mFill > 0.0f && mFill < 1.0f) return 1.0f;
    const double age = pNow - mChanged;
    if (age < 0.0 || age >= FADE_SECONDS) return 0.0f;
    return static_cast<float>(1.0 - age / FADE_SECONDS);
}

float HealthBar::Flash(double pNow) const {
    const double age = pNow - mHit;
    if (age < 0.0 || age >= FLASH_SECONDS) return 0.0f;
    return static_cast<float>(1.0 - age / FLASH_SECONDS);
}

}  // namespace eng
