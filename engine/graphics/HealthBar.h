#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace eng {

// What a player reads off a unit in a fight: a small bar over it, facing the camera, while it has
// lost hit points, and a short white flash of its shapes after each hit. The owner sets the fill;
// the renderer draws both. The bar fades out once it is full or empty again, so a unit that dies
// leaves an empty bar that fades where it stood.
class HealthBar : public Component {
public:
    static constexpr double FADE_SECONDS = 0.35;
    static constexpr double FLASH_SECONDS = 0.12;

    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mWidth = 0.8f;  // world units
    float mLift = 1.6f;   // above the object's origin
    // The bar comes to life empty and fading: the one a unit that died leaves behind.
    bool mStartsEmptied = false;

    void OnEnable() override;

    // The share of hit points left (clamped to 0..1) at game time pNow; a lower one than before
    // is a hit and flashes.
    void SetFill(float pFill, double pNow);
    float Fill() const { return mFill; }
    // The bar's opacity at pNow: 1 while partly full, fading to 0 over FADE_SECONDS after it became
    // full or empty (a bar that was never touched shows nothing).
    float Opacity(double pNow) const;
    // The flash's strength at pNow: 1 at the hit, 0 once FLASH_SECONDS have passed.
    float Flash(double pNow) const;

private:
    float mFill = 1.0f;
    double mChanged = -1e9;  // when the fill last became full or empty, or left it
    double mHit = -1e9;
};

}  // namespace eng
