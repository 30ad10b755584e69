#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// An axis-aligned rectangle in canvas pixels (origin bottom-left, Y up).
struct Rect {
    float X = 0.0f;  // left
    float Y = 0.0f;  // bottom
    float Width = 0.0f;
    float Height = 0.0f;

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    bool Contains(const glm::vec2& pPoint) const {
        return pPoint.x >= X && pPoint.x <= X + Width && pPoint.y >= Y && pPoint.y <= Y + Height;
    }
    bool operator==(const Rect&) const = default;
};

// The rectangle of an interface element relative to its parent's rectangle (the canvas's full
// reference area for a top element). Anchors are shares of the parent (0..1); with both anchors at
// one point, mSizeDelta is the size and mAnchoredPosition the pivot's offset from that point; with
// anchors apart, mSizeDelta is added to the anchored span. The pivot (0..1) is the point the size and
// the transform's local scale grow around. Putting a UIRect on an object moves it to the interface
// layer (5).
class UIRect : public Component {
public:
    glm::vec2 mAnchorMin{0.5f, 0.5f};
    glm::vec2 mAnchorMax{0.5f, 0.5f};
    glm::vec2 mPivot{0.5f, 0.5f};
    glm::vec2 mAnchoredPosition{0.0f};
    glm::vec2 mSizeDelta{100.0f, 100.0f};
    // When above 0, the anchors are shares of a column this wide centred in the parent, for a
    // parent wider than that: a corner button stays near the middle of a very wide window.
    float mColumnWidth = 0.0f;

    void Awake() override;

    // Full-parent stretch (anchors 0..1, no offsets).
    void Stretch();
    void SetAnchors(const glm::vec2& pMin, const glm::vec2& pMax);
    void SetSize(const glm::vec2& pSize) { mSizeDelta = pSize; }

    // The rectangle in canvas pixels, with the local scale of this object and its ancestors applied.
    Rect GetWorldRect() const;
    // The size before scale.
    glm::vec2 GetSize() const;

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 GetOffsetMin() const;
    void SetOffsetMin(const glm::vec2& pOffset);
    glm::vec2 GetOffsetMax() const;
    void SetOffsetMax(const glm::vec2& pOffset);
};

}  // namespace eng
