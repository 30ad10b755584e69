/*
 * Draws a shown ad from the view data and a clock, back to front: backdrop, moving card, title,
 * progress bar, then the corner button. The corner holds a countdown until CanClose allows
 * closing, and only then looks like a button. CloseButton is the one source of the button's place,
 * shared by drawing and hit testing so that they cannot drift apart. Nothing is kept between
 * calls.
 */
#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/QuadBatch.h"
#include "render/TextAtlas.h"

namespace render {
namespace {

void Label(QuadBatch& q, TextAtlas& a, const std::string& pText, int pPx, const glm::vec2& pCentre,
           const glm::vec4& pColor) {
    const TextAtlas::Entry& e = a.Get(pText, std::max(pPx, 6), true, 0, TextAlign::Centre);
    if (!e.Valid) return;
    const glm::vec2 size(e.Size);
    // Rounded to whole pixels so the text is not blurred by sampling between them.
    q.Text(glm::round(pCentre - size * 0.5f), size, e.Uv0, e.Uv1, pColor);
}

}  // namespace

void AdOverlay::CloseButton(const glm::vec2& pWindow, glm::vec2& pCentre, glm::vec2& pSize) {
    // The layout is written for a 1080 by 1920 window, and the smaller ratio keeps it fitting both
    // ways: a 540 by 1920 window gives 0.5.
    const float unit = std::min(pWindow.x / 1080.0f, pWindow.y / 1920.0f);
    pSize = glm::vec2(260.0f, 120.0f) * unit;
    // With half the size taken off, this leaves 40 units to the right edge and 50 to the top.
    pCentre = glm::vec2(pWindow.x - 170.0f * unit, 110.0f * unit);
}

bool AdOverlay::HitsClose(const glm::vec2& pWindow, const glm::vec2& pPoint) {
    glm::vec2 c, s;
    CloseButton(pWindow, c, s);
    // The touch area reaches 8 pixels past each side, whatever the window size. Only the place is
    // tested, so a caller must ask CanClose as well.
    return glm::all(glm::lessThanEqual(glm::abs(pPoint - c), s * 0.5f + glm::vec2(8.0f)));
}

void AdOverlay::Draw(QuadBatch& q, TextAtlas& a, const glm::vec2& w, const AdView& pAd, double pTime) {
    const float unit = std::min(w.x / 1080.0f, w.y / 1920.0f);
    const glm::vec2 centre = w * 0.5f;
    q.Rect(centre, w, glm::vec4(0.05f, 0.05f, 0.09f, 1.0f), 0.0f);
    // The "video": a card with drifting coloured shapes.
    const glm::vec2 card(w.x * 0.86f, w.y * 0.52f);
    q.Rect(centre, card, glm::vec4(0.16f, 0.2f, 0.36f, 1.0f), 36.0f * unit);
    const float t = static_cast<float>(pTime);
    const glm::vec4 colours[4] = {{0.98f, 0.55f, 0.2f, 0.9f}, {0.3f, 0.8f, 0.5f, 0.9f}, {0.95f, 0.3f, 0.45f, 0.9f},
                                  {0.35f, 0.6f, 1.0f, 0.9f}};
    for (int i = 0; i < 4; ++i) {
        // Each shape has its own speed and starting point, so the four do not move together.
        const float phase = t * (0.8f + 0.3f * i) + i * 1.7f;
        const glm::vec2 p = centre + glm::vec2(std::sin(phase) * card.x * 0.3f, std::cos(phase * 1.3f) * card.y * 0.28f);
        const float s = (110.0f + 30.0f * std::sin(phase * 2.0f)) * unit;
        // Odd shapes get a radius of half their side and become discs; even ones stay rounded
        // squares.
        q.Rect(p, glm::vec2(s), colours[i], s * (i % 2 ? 0.5f : 0.2f), 1.0f, phase * 0.5f);
    }
    Label(q, a, pAd.Title, static_cast<int>(64 * unit),
          centre - glm::vec2(0, card.y * 0.5f + 90 * unit), glm::vec4(1.0f));
    // Progress of the countdown along the card's lower edge.
    const float share = pAd.WatchSeconds > 0 ? static_cast<float>(std::clamp(pAd.Elapsed / pAd.WatchSeconds, 0.0, 1.0)) : 1.0f;
    const glm::vec2 barSize(card.x * 0.9f, 18.0f * unit);
    const glm::vec2 barCentre = centre + glm::vec2(0, card.y * 0.5f + 60 * unit);
    q.Rect(barCentre, barSize, glm::vec4(1, 1, 1, 0.2f), barSize.y * 0.5f);
    // Shifting the centre keeps the left end fixed: at a share of 0.25 the fill is a quarter as
    // wide and its centre moves left by 0.375 of the bar. An empty bar draws no fill.
    if (share > 0.0f)
        q.Rect(barCentre - glm::vec2(barSize.x * (1 - share) * 0.5f, 0), {barSize.x * share, barSize.y},
               glm::vec4(1.0f, 0.8f, 0.25f, 1.0f), barSize.y * 0.5f);

    glm::vec2 cc, cs;
    CloseButton(w, cc, cs);
    if (CanClose(pAd)) {
        q.Rect(cc + glm::vec2(0, 4 * unit), cs, glm::vec4(0, 0, 0, 0.4f), cs.y * 0.5f, 10.0f * unit);
        q.Rect(cc, cs, glm::vec4(0.95f, 0.95f, 0.97f, 1.0f), cs.y * 0.5f);
        Label(q, a, pAd.Close, static_cast<int>(50 * unit), cc, glm::vec4(0.15f, 0.15f, 0.2f, 1.0f));
        if (pAd.Rewarded)
            Label(q, a, pAd.RewardGranted ? pAd.RewardEarned : pAd.ClosedEarly, static_cast<int>(56 * unit),
                  barCentre + glm::vec2(0, 90 * unit), glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    } else {
        // Rounded up, so 2.1 seconds left reads 3 and the number does not reach 0 while closing is
        // still barred.
        const int left = static_cast<int>(std::ceil(pAd.WatchSeconds - pAd.Elapsed));
        q.Rect(cc, cs, glm::vec4(1, 1, 1, 0.18f), cs.y * 0.5f);
        Label(q, a, std::to_string(std::max(left, 1)), static_cast<int>(60 * unit), cc, glm::vec4(1.0f));
        if (pAd.Rewarded)
            Label(q, a, pAd.WatchForReward, static_cast<int>(46 * unit), barCentre + glm::vec2(0, 90 * unit),
                  glm::vec4(0.85f, 0.88f, 1.0f, 1.0f));
    }
}

}  // namespace render
