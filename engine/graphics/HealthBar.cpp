/*
 * Works out a health bar's opacity and hit flash from timestamps, with no per-frame update:
 * SetFill stamps the changes, and Opacity and Flash turn their age into a fade. Callers must pass
 * times from the same clock as Time::GameTime, which OnEnable uses.
 */
#include "engine/graphics/HealthBar.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {
namespace {

bool Partial(float pFill) { return pFill > 0.0f && pFill < 1.0f; }

float FadeOut(double pAge, double pSeconds) {
    if (pAge < 0.0 || pAge >= pSeconds) return 0.0f;
    return static_cast<float>(1.0 - pAge / pSeconds);
}

}  // namespace

void HealthBar::OnEnable() {
    if (!mStartsEmptied) return;
    mFill = 0.0f;
    mChanged = Time::GameTime();
}

void HealthBar::SetFill(float pFill, double pNow) {
    const float fill = std::clamp(pFill, 0.0f, 1.0f);
    if (fill < mFill) mHit = pNow;
    // Stamps only a move into or out of the partial range: 0.5 to 0 starts the fade-out, 0.5 to
    // 0.4 does not.
    if (Partial(mFill) != Partial(fill)) mChanged = pNow;
    mFill = fill;
}

float HealthBar::Opacity(double pNow) const {
    if (Partial(mFill)) return 1.0f;
    return FadeOut(pNow - mChanged, FADE_SECONDS);
}

float HealthBar::Flash(double pNow) const {
    return FadeOut(pNow - mHit, FLASH_SECONDS);
}

}  // namespace eng
