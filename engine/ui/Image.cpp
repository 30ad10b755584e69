/*
 * Keeps one table of sprite sizes for all images; SetNativeSize reads it, so a sprite's size must
 * be registered beforehand.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <map>

#include "engine/ui/UIRect.h"

namespace eng {
namespace {

std::map<std::string, glm::vec2>& Sizes() {
    static std::map<std::string, glm::vec2> sSizes;
    return sSizes;
}

}  // namespace

void Image::SetFillAmount(float pAmount) { mFillAmount = std::clamp(pAmount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    glm::vec2 size;
    if (!SpriteSize(mSprite, size)) return;
    UIRect& rect = GetRect();
    // Native size means a fixed size: the anchors meet at their middle.
    const glm::vec2 mid = (rect.mAnchorMin + rect.mAnchorMax) * 0.5f;
    // Anchors at 0 and 1 on an axis both move to 0.5.
    if (rect.mAnchorMin != rect.mAnchorMax) rect.SetAnchors(mid, mid);
    rect.mSizeDelta = size;
}

// Registering a name again replaces its size.
void Image::RegisterSpriteSize(const std::string& pSprite, const glm::vec2& pSize) { Sizes()[pSprite] = pSize; }

// On failure pOut is left as it was.
bool Image::SpriteSize(const std::string& pSprite, glm::vec2& pOut) {
    auto it = Sizes().find(pSprite);
    if (it == Sizes().end()) return false;
    pOut = it->second;
    return true;
}

}  // namespace eng
