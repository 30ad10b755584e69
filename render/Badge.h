#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "render/DrawList.h"
#include "render/ViewMath.h"

namespace render {

// Where a badge text lands in the picture: pixels, y down.
struct BadgePlace {
    glm::vec2 Centre{0.0f};
    float Diameter = 0.0f;
    float Distance = 0.0f;  // from the eye, for drawing far badges first
};

// A number below this many pixels across stops being read at a glance on a phone-sized window.
constexpr float BADGE_MIN_PIXELS = 26.0f;

// The badge of pText seen through pView in a picture of pViewport pixels: as wide as its world
// height looks, never below BADGE_MIN_PIXELS at its object's own scale, and pushed inside the
// picture when its place is near an edge. None when its place is behind the eye or it has shrunk
// to nothing.
std::optional<BadgePlace> PlaceBadge(const View& pView, const WorldText& pText, const glm::vec2& pViewport);

}  // namespace render
