/*
 * Turns anchors, pivots and nested scales into canvas rectangles. Resolve climbs to the topmost
 * UIRect below the canvas, then works back down, giving each element an unscaled layout rectangle
 * and a map from its parent's frame to the canvas. GetWorldRect applies the element's own scale on
 * top, and GetSize leaves scale out. Nothing is cached, so each call walks the chain of parents
 * again.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {
namespace {

// world = Offset + Scale * p, from an element's parent layout frame to canvas pixels.
struct Affine {
    glm::vec2 Offset{0.0f};
    glm::vec2 Scale{1.0f};
    glm::vec2 Apply(const glm::vec2& p) const { return Offset + Scale * p; }
};

// Ancestors without a UIRect are skipped, so their scale has no part in the result. Null means the
// element is laid out against the whole canvas.
const UIRect* ParentRect(const UIRect& pRect) {
    for (Transform* t = pRect.GetTransform().GetParent(); t; t = t->GetParent()) {
        GameObject& o = t->GetGameObject();
        if (o.GetComponent<Canvas>()) return nullptr;
        if (const UIRect* r = o.GetComponent<UIRect>()) return r;
    }
    return nullptr;
}

// The element's unscaled rectangle in its parent's layout frame.
Rect LayoutRect(const UIRect& pRect, Rect pParent) {
    // A parent 1920 wide with a column of 1080 is narrowed to 1080 and shifted right by 420, half
    // of what is left over.
    if (pRect.mColumnWidth > 0.0f && pParent.Width > pRect.mColumnWidth) {
        pParent.X += (pParent.Width - pRect.mColumnWidth) * 0.5f;
        pParent.Width = pRect.mColumnWidth;
    }
    const glm::vec2 size{pParent.Width, pParent.Height};
    const glm::vec2 aMin = pParent.Min() + pRect.mAnchorMin * size;
    const glm::vec2 aMax = pParent.Min() + pRect.mAnchorMax * size;
    const glm::vec2 mySize = (aMax - aMin) + pRect.mSizeDelta;
    // With both anchors at one point the span is zero, and the pivot lies at that point plus
    // mAnchoredPosition.
    const glm::vec2 pivot = aMin + (aMax - aMin) * pRect.mPivot + pRect.mAnchoredPosition;
    const glm::vec2 min = pivot - mySize * pRect.mPivot;
    return Rect{min.x, min.y, mySize.x, mySize.y};
}

// Layout rectangle of pRect and the map from its parent's frame to the canvas.
void Resolve(const UIRect& pRect, Rect& pLayout, Affine& pToWorld) {
    const UIRect* parent = ParentRect(pRect);
    if (!parent) {
        pToWorld = Affine{};
        const glm::vec2 canvas = Canvas::Size();
        pLayout = LayoutRect(pRect, Rect{0.0f, 0.0f, canvas.x, canvas.y});
        return;
    }
    Rect parentLayout;
    Affine parentToWorld;
    Resolve(*parent, parentLayout, parentToWorld);
    // The parent's scale acts around its pivot on everything inside it.
    const glm::vec3 s = parent->GetTransform().GetLocalScale();
    const glm::vec2 pivot = parentLayout.Min() + glm::vec2(parentLayout.Width, parentLayout.Height) * parent->mPivot;
    Affine inner;
    inner.Scale = parentToWorld.Scale * glm::vec2(s.x, s.y);
    // Chosen so that the parent's pivot maps to the same canvas point as before its scale. With an
    // identity map above, a pivot at 100 and scale 2, the offset is 100 - 200 = -100: 100 stays at
    // 100 and 110 goes to 120.
    inner.Offset = parentToWorld.Apply(pivot) - inner.Scale * pivot;
    pToWorld = inner;
    pLayout = LayoutRect(pRect, parentLayout);
}

}  // namespace

void UIRect::Awake() { GetGameObject().SetLayer(EventSystem::UI_LAYER); }

void UIRect::Stretch() {
    mAnchorMin = {0.0f, 0.0f};
    mAnchorMax = {1.0f, 1.0f};
    mSizeDelta = {0.0f, 0.0f};
    mAnchoredPosition = {0.0f, 0.0f};
}

void UIRect::SetAnchors(const glm::vec2& pMin, const glm::vec2& pMax) {
    mAnchorMin = pMin;
    mAnchorMax = pMax;
}

Rect UIRect::GetWorldRect() const {
    Rect layout;
    Affine toWorld;
    Resolve(*this, layout, toWorld);
    const glm::vec3 s = GetTransform().GetLocalScale();
    const glm::vec2 size{layout.Width, layout.Height};
    const glm::vec2 pivot = layout.Min() + size * mPivot;
    glm::vec2 a = toWorld.Apply(pivot - size * mPivot * glm::vec2(s.x, s.y));
    glm::vec2 b = toWorld.Apply(pivot + size * (glm::vec2(1.0f) - mPivot) * glm::vec2(s.x, s.y));
    // A negative scale swaps the corners; sorting them keeps width and height from going negative.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 UIRect::GetSize() const {
    Rect layout;
    Affine toWorld;
    Resolve(*this, layout, toWorld);
    return {layout.Width, layout.Height};
}

glm::vec2 UIRect::GetOffsetMin() const { return mAnchoredPosition - mSizeDelta * mPivot; }

void UIRect::SetOffsetMin(const glm::vec2& pOffset) {
    // Moves the lower-left corner and leaves the upper-right where it is. With pivot 0.5 and a
    // shift of 10, the size loses 10 and the position gains 5, so the lower offset rises by 10 and
    // the upper by 0.
    const glm::vec2 offset = pOffset - GetOffsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += offset * (glm::vec2(1.0f) - mPivot);
}

glm::vec2 UIRect::GetOffsetMax() const { return mAnchoredPosition + mSizeDelta * (glm::vec2(1.0f) - mPivot); }

void UIRect::SetOffsetMax(const glm::vec2& pOffset) {
    // The mirror case: the size grows by the shift and the position moves by the pivot's share,
    // which holds the lower-left corner still.
    const glm::vec2 offset = pOffset - GetOffsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += offset * mPivot;
}

}  // namespace eng
