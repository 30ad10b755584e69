#include "game/battle/Detour.h"

#include <algorithm>
#include <array>
#include <limits>

namespace game {

namespace {

constexpr float NO_ENTRY = 2.0f;
// Shorter overlaps are a graze along an edge, not a crossing.
constexpr float MIN_OVERLAP = 1e-4f;
constexpr float REACHED = 0.05f;

float DistanceToBox(const glm::vec2& pPoint, const GroundBox& pBox) {
    const glm::vec2 outside = glm::max(glm::max(pBox.Min - pPoint, pPoint - pBox.Max), glm::vec2(0.0f));
    return glm::length(outside);
}

// Where the segment pA-pB enters the open box, as a part of it from 0 to 1; above 1 when it
// does not enter (running along an edge is not entering).
float Entry(const glm::vec2& pA, const glm::vec2& pB, const GroundBox& pBox) {
    // Clips the segment against the slabs of both axes.
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = pB - pA;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) {
            if (pA[axis] <= pBox.Min[axis] || pA[axis] >= pBox.Max[axis]) return NO_ENTRY;
            continue;
        }
        float near = (pBox.Min[axis] - pA[axis]) / d[axis];
        float far = (pBox.Max[axis] - pA[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t1 - t0 <= MIN_OVERLAP) return NO_ENTRY;
    }
    return t0;
}

}  // namespace

GroundBox Detour::Grown(const GroundBox& pBox, float pBy) {
    return GroundBox{pBox.Min - glm::vec2(pBy), pBox.Max + glm::vec2(pBy)};
}

glm::vec2 Detour::Aim(const glm::vec2& pFrom, const glm::vec2& pTo, std::span<const GroundBox> pBoxes,
                      float pRadius) {
    // The walker touching a wall stands its radius off it: the box it cannot enter is grown by a
    // little less, and never past the goal, which may itself stand against the wall.
    auto blocking = [&](const GroundBox& pBox) {
        return Grown(pBox, std::max(0.0f, std::min(pRadius, DistanceToBox(pTo, pBox)) * 0.9f));
    };
    const GroundBox* first = nullptr;
    GroundBox firstBlock;
    float firstEntry = NO_ENTRY;
    for (const GroundBox& box : pBoxes) {
        // A goal inside a box is reached against its wall; no way round leads closer.
        if (DistanceToBox(pTo, box) <= 0.0f) continue;
        const GroundBox block = blocking(box);
        const float entry = Entry(pFrom, pTo, block);
        if (entry < firstEntry) {
            first = &box;
            firstBlock = block;
            firstEntry = entry;
        }
    }
    if (!first) return pTo;

    const GroundBox round = Grown(*first, pRadius + CORNER_MARGIN);
    const std::array<glm::vec2, 4> corners{round.Min, glm::vec2(round.Max.x, round.Min.y), round.Max,
                                           glm::vec2(round.Min.x, round.Max.y)};
    // From a corner the way goes on round the box, either way, to the first corner that sees the goal.
    auto roundToGoal = [&](const std::array<glm::vec2, 4>& pCorners, std::ptrdiff_t pStart) {
        float shortest = std::numeric_limits<float>::max();
        for (const int step : {1, 3}) {
            float length = 0.0f;
            std::ptrdiff_t at = pStart;
            for (int walked = 0; walked < 4; ++walked) {
                if (Entry(pCorners[at], pTo, firstBlock) > 1.0f) {
                    shortest = std::min(shortest, length + glm::distance(pCorners[at], pTo));
                    break;
                }
                const std::ptrdiff_t next = (at + step) % 4;
                length += glm::distance(pCorners[at], pCorners[next]);
                at = next;
            }
        }
        return shortest;
    };
    glm::vec2 best = pTo;
    float bestCost = std::numeric_limits<float>::max();
    glm::vec2 nearest = corners[0];
    for (const glm::vec2& corner : corners) {
        if (glm::distance(pFrom, corner) < glm::distance(pFrom, nearest)) nearest = corner;
        // A corner reached gives no direction; the next one on does.
        if (glm::distance(pFrom, corner) < REACHED) continue;
        if (Entry(pFrom, corner, firstBlock) <= 1.0f) continue;
        const float cost = glm::distance(pFrom, corner) + roundToGoal(corners, &corner - corners.data());
        if (cost < bestCost) {
            bestCost = cost;
            best = corner;
        }
    }
    // Pushed into the box's margin no corner is in clear sight: the nearest one leads out.
    return bestCost < std::numeric_limits<float>::max() ? best : nearest;
}

}  // namespace game
