#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

// The game's trigonometry, the same to the last bit on every platform: each C library rounds its
// sinf, cosf and atan2f its own way, and a run with a given seed must play out alike on the
// desktop and in a browser. Only the four basic operations and the square root are used (both
// exactly rounded everywhere), in double precision, then rounded once to float.
class Trig {
public:
    static constexpr float PI = 3.14159265358979f;

    static float Sin(float pRadians);
    static float Cos(float pRadians);
    static float Atan2(float pY, float pX);
    static float Asin(float pValue);  // pValue clamped to [-1, 1]
    static float Acos(float pValue);  // pValue clamped to [-1, 1]

    // The rotation by pRadians about the unit axis pAxis.
    static glm::quat AngleAxis(float pRadians, const glm::vec3& pAxis);
    // Along the shorter arc from pFrom to pTo.
    static glm::quat Slerp(const glm::quat& pFrom, const glm::quat& pTo, float pT);
};

}  // namespace eng
