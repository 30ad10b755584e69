#include "render/GroundCover.h"

#include <algorithm>

namespace render {
namespace {

// A shape must sink this far under the ground to count as hidden: closer, the depth test may let
// some of it through, and dropping it would change the picture.
constexpr float UNDER = 0.02f;

// The cells between sorted, distinct cuts: pCuts[i]..pCuts[i + 1]; a single cut is one cell of no width.
std::vector<float> Cells(std::vector<float> pCuts) {
    std::sort(pCuts.begin(), pCuts.end());
    pCuts.erase(std::unique(pCuts.begin(), pCuts.end()), pCuts.end());
    std::vector<float> mids;
    if (pCuts.size() == 1) mids.push_back(pCuts[0]);
    for (size_t i = 0; i + 1 < pCuts.size(); ++i) mids.push_back((pCuts[i] + pCuts[i + 1]) * 0.5f);
    return mids;
}

}  // namespace

void GroundCover::Add(const glm::vec2& pMin, const glm::vec2& pMax, float pY) {
    mRects.push_back({glm::min(pMin, pMax), glm::max(pMin, pMax), pY});
}

bool GroundCover::Hides(const glm::vec3& pEye, const glm::vec3& pForward, float pNear, const glm::vec3& pMin,
                        const glm::vec3& pMax) const {
    float tested = 0.0f;
    bool any = false;
    for (const Rect& r : mRects) {
        // A run of rectangles at one height is tried once (the ground is usually one such run).
        if (any && r.Y == tested) continue;
        if (Hides(r.Y, pEye, pForward, pNear, pMin, pMax)) return true;
        tested = r.Y;
        any = true;
    }
    return false;
}

bool GroundCover::Hides(float pY, const glm::vec3& pEye, const glm::vec3& pForward, float pNear,
                        const glm::vec3& pMin, const glm::vec3& pMax) const {
    if (pMax.y > pY - UNDER || pEye.y <= pY) return false;
    // Where the sight lines to the box's corners cross the ground's height: the crossings of all its
    // sight lines lie in their hull, and so in their bounds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? pMax.x : pMin.x, i & 2 ? pMax.y : pMin.y, i & 4 ? pMax.z : pMin.z);
        const glm::vec3 at = pEye + (corner - pEye) * ((pEye.y - pY) / (pEye.y - corner.y));
        if (glm::dot(at - pEye, pForward) < pNear) return false;
        lo = glm::min(lo, glm::vec2(at.x, at.z));
        hi = glm::max(hi, glm::vec2(at.x, at.z));
    }
    return Covers(pY, lo, hi);
}

bool GroundCover::Covers(float pY, const glm::vec2& pMin, const glm::vec2& pMax) const {
    // Cut the area along every rectangle edge inside it: each cell is then wholly inside or wholly
    // outside each rectangle, so its middle tells.
    std::vector<const Rect*> touching;
    std::vector<float> xs{pMin.x, pMax.x}, zs{pMin.y, pMax.y};
    for (const Rect& r : mRects) {
        if (r.Y != pY || r.Max.x < pMin.x || r.Min.x > pMax.x || r.Max.y < pMin.y || r.Min.y > pMax.y) continue;
        touching.push_back(&r);
        for (const float x : {r.Min.x, r.Max.x})
            if (x > pMin.x && x < pMax.x) xs.push_back(x);
        for (const float z : {r.Min.y, r.Max.y})
            if (z > pMin.y && z < pMax.y) zs.push_back(z);
    }
    if (touching.empty()) return false;
    const std::vector<float> cx = Cells(std::move(xs)), cz = Cells(std::move(zs));
    for (const float x : cx)
        for (const float z : cz) {
            const bool inside = std::any_of(touching.begin(), touching.end(), [&](const Rect* r) {
                return x >= r->Min.x && x <= r->Max.x && z >= r->Min.y && z <= r->Max.y;
            });
            if (!inside) return false;
        }
    return true;
}

}  // namespace render
