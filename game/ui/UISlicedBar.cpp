/*
 * Shows a fraction as the bar's width relative to the background width measured in Awake.
 */
#include "game/ui/UISlicedBar.h"

#include <algorithm>

#include "engine/ui/UIRect.h"

namespace game {

void UISlicedBar::Awake() {
    if (eng::UIRect* bg = mRectBG.Get()) mTotalLength = bg->GetSize().x;
}

float UISlicedBar::Val() const {
    eng::UIRect* bar = mRectBar.Get();
    if (!bar || mTotalLength <= 0.0f) return 0.0f;
    return bar->GetSize().x / mTotalLength;
}

void UISlicedBar::SetVal(float pVal) {
    eng::UIRect* bar = mRectBar.Get();
    if (!bar) return;
    const float val = std::clamp(pVal, 0.0f, 1.0f);
    // With a background 400 wide, 0.25 gives a width of 100; the height stays.
    bar->SetSize({val * mTotalLength, bar->GetSize().y});
}

}  // namespace game
