/*
 * Keeps one message with the time it was shown, and works out its visibility and fade from the
 * time passed to Draw, so both calls need the same clock.
 */
#include "render/Toast.h"

#include <algorithm>

#include "render/QuadBatch.h"
#include "render/TextAtlas.h"

namespace render {

void Toast::Show(std::string pText, double pNow) {
    mText = std::move(pText);
    mShownAt = pNow;
}

void Toast::Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const glm::vec2& pWindow, double pNow) const {
    if (!Visible(pNow)) return;
    const double age = pNow - mShownAt;
    // Opaque until the last 0.4 seconds: at age 2.0 alpha is 0.5.
    const float alpha = static_cast<float>(std::clamp((SECONDS - age) / 0.4, 0.0, 1.0));
    // The tighter side decides the scale, so 540 by 1920 gives 0.5.
    const float unit = std::min(pWindow.x / 1080.0f, pWindow.y / 1920.0f);
    const TextAtlas::Entry& e = pAtlas.Get(mText, std::max(8, static_cast<int>(48 * unit)), true,
                                           static_cast<int>(pWindow.x * 0.8f), TextAlign::Centre);
    if (!e.Valid) return;
    const glm::vec2 size(e.Size);
    const glm::vec2 centre(pWindow.x * 0.5f, pWindow.y - (260.0f + mRaise) * unit);
    const glm::vec2 pad(48.0f * unit, 28.0f * unit);
    // A radius of half the height rounds the ends fully.
    pQuads.Rect(centre, size + pad * 2.0f, glm::vec4(0.08f, 0.08f, 0.12f, 0.85f * alpha), (size.y + pad.y * 2) * 0.5f);
    pQuads.Text(glm::round(centre - size * 0.5f), size, e.Uv0, e.Uv1, glm::vec4(1, 1, 1, alpha));
}

}  // namespace render
