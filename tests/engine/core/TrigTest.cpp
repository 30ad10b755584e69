/*
 * Eng::Trig is held against references that are computed apart from it: the C library in double
 * precision for the scalar functions, and glm for quaternions. Sweeps check closeness over wide
 * ranges, a table pins the quadrants and signed zeros that a sweep can step over, and out-of-range
 * arguments must clamp. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Trig.h"

namespace {

// Within a float's rounding of the true value, over the angles the game turns through and beyond.
TEST(TrigTest, AgreesWithTheCLibraryToAFewUlps) {
    for (float x = -40.0f; x <= 40.0f; x += 0.01234f) {
        const double s = std::sin(static_cast<double>(x)), c = std::cos(static_cast<double>(x));
        // The allowance stays at 2e-7 up to 8 radians and then grows with the angle, reaching 1e-6
        // at 40.
        ASSERT_NEAR(eng::Trig::Sin(x), s, 2e-7 * std::max(1.0, std::fabs(static_cast<double>(x)) / 8)) << x;
        ASSERT_NEAR(eng::Trig::Cos(x), c, 2e-7 * std::max(1.0, std::fabs(static_cast<double>(x)) / 8)) << x;
    }
    for (float y = -3.0f; y <= 3.0f; y += 0.173f)
        for (float x = -3.0f; x <= 3.0f; x += 0.191f)
            ASSERT_NEAR(eng::Trig::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)), 4e-7)
                << y << " " << x;
    for (float v = -1.0f; v <= 1.0f; v += 0.0137f) {
        ASSERT_NEAR(eng::Trig::Asin(v), std::asin(static_cast<double>(v)), 4e-7) << v;
        ASSERT_NEAR(eng::Trig::Acos(v), std::acos(static_cast<double>(v)), 4e-7) << v;
    }
}

TEST(TrigTest, SpecialValuesAndQuadrants) {
    struct Case {
        float Y, X, Expected;
    };
    const float pi = eng::Trig::PI;
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},    {1.0f, 0.0f, pi / 2}, {0.0f, -1.0f, pi}, {-0.0f, -1.0f, -pi}, {-1.0f, 0.0f, -pi / 2},
        {1.0f, 1.0f, pi / 4},  {1.0f, -1.0f, 3 * pi / 4}, {-1.0f, -1.0f, -3 * pi / 4}, {0.0f, -0.0f, pi},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(eng::Trig::Atan2(c.Y, c.X), c.Expected) << c.Y << " " << c.X;
    // Negative zero compares equal to zero, so only the sign bit shows that the sign of Y was
    // kept.
    EXPECT_TRUE(std::signbit(eng::Trig::Atan2(-0.0f, 1.0f)));
    EXPECT_EQ(eng::Trig::Sin(0.0f), 0.0f);
    EXPECT_EQ(eng::Trig::Cos(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(eng::Trig::Asin(2.0f), pi / 2);  // clamped
    EXPECT_FLOAT_EQ(eng::Trig::Acos(-2.0f), pi);
}

TEST(TrigTest, QuaternionsMatchGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f));
    // Seven radians is more than a full turn each way, so the half angle passes pi too. Components
    // are compared with their signs, so the negated quaternion would fail although it is the same
    // rotation.
    for (float a = -7.0f; a <= 7.0f; a += 0.37f) {
        const glm::quat ours = eng::Trig::AngleAxis(a, axis), theirs = glm::angleAxis(a, axis);
        for (int i = 0; i < 4; ++i) ASSERT_NEAR(ours[i], theirs[i], 1e-6f) << a;
    }
    const glm::quat from = glm::angleAxis(0.2f, axis), to = glm::angleAxis(2.9f, glm::vec3(0, 1, 0));
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const glm::quat ours = eng::Trig::Slerp(from, to, t), theirs = glm::slerp(from, to, t);
        for (int i = 0; i < 4; ++i) ASSERT_NEAR(ours[i], theirs[i], 2e-6f) << t;
    }
    // The same rotation written with the opposite sign takes the short way too.
    const glm::quat half = eng::Trig::Slerp(from, -from, 0.5f);
    // Either sign of the result is the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(half, from)), 1.0f, 1e-6f);
}

}  // namespace
