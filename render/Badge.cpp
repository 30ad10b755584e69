#include "render/Badge.h"

#include <algorithm>

namespace render {

std::optional<BadgePlace> PlaceBadge(const View& pView, const WorldText& pText, const glm::vec2& pViewport) {
    const glm::vec4 clip = pView.ViewProjection() * glm::vec4(pText.Position, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    const auto toPixels = [&](const glm::vec3& pWorld) {
        const glm::vec3 ndc = ToNdc(pView, pWorld);
        return glm::vec2((ndc.x * 0.5f + 0.5f) * pViewport.x, (0.5f - ndc.y * 0.5f) * pViewport.y);
    };
    BadgePlace b;
    b.Centre = toPixels(pText.Position);
    const float seen = glm::length(toPixels(pText.Position + pView.Up * pText.Height) - b.Centre);
    // The least size holds for the badge at its own size; a block growing in or shrinking away
    // takes its badge with it.
    const float scale = std::max(pText.Scale, 0.0f);
    b.Diameter = scale > 1e-4f ? std::max(seen / scale, BADGE_MIN_PIXELS) * scale : 0.0f;
    if (b.Diameter < 1.0f) return std::nullopt;
    const float r = b.Diameter * 0.5f;
    b.Centre.x = std::clamp(b.Centre.x, r, std::max(r, pViewport.x - r));
    b.Centre.y = std::clamp(b.Centre.y, r, std::max(r, pViewport.y - r));
    b.Distance = glm::length(pText.Position - pView.Eye);
    return b;
}

}  // namespace render
