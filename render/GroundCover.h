#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace render {

// Level, opaque rectangles of ground and what they hide from an eye above them: a shape sunk wholly
// under the ground (a board lowered into it) costs the rasteriser its every pixel and then the
// ground's over it, for nothing.
class GroundCover {
public:
    void Clear() { mRects.clear(); }
    bool Empty() const { return mRects.empty(); }
    // A rectangle spanning pMin..pMax in world X and Z at height pY.
    void Add(const glm::vec2& pMin, const glm::vec2& pMax, float pY);
    // True when the box pMin..pMax lies below some height of ground and every sight line from pEye
    // to it crosses that height inside the rectangles there, at least pNear ahead along pForward
    // (nearer, the ground would be clipped away).
    bool Hides(const glm::vec3& pEye, const glm::vec3& pForward, float pNear, const glm::vec3& pMin,
               const glm::vec3& pMax) const;

private:
    struct Rect {
        glm::vec2 Min, Max;
        float Y;
    };
    bool Hides(float pY, const glm::vec3& pEye, const glm::vec3& pForward, float pNear, const glm::vec3& pMin,
               const glm::vec3& pMax) const;
    // Whether the rectangles at height pY together cover pMin..pMax (X and Z).
    bool Covers(float pY, const glm::vec2& pMin, const glm::vec2& pMax) const;

    std::vector<Rect> mRects;
};

}  // namespace render
