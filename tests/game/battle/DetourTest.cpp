#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/Detour.h"

namespace {

using game::Detour;
using game::GroundBox;

// A wall 8 wide and 1 deep on the origin; the walker's radius is 0.3, so the corners it heads for
// lie 0.7 off the wall's corners.
const GroundBox WALL{glm::vec2(-4.0f, -0.5f), glm::vec2(4.0f, 0.5f)};
constexpr float RADIUS = 0.3f;

struct AimCase {
    const char* Name;
    glm::vec2 From;
    glm::vec2 To;
    std::vector<GroundBox> Boxes;
    std::vector<glm::vec2> Expected;  // any of them
};

TEST(DetourTest, HeadsRoundTheBoxInTheWayAndStraightOtherwise) {
    const GroundBox far{glm::vec2(-1.0f, -10.0f), glm::vec2(1.0f, -9.0f)};
    const AimCase cases[] = {
        {"clear of the wall", {6.0f, 5.0f}, {6.0f, -5.0f}, {WALL}, {{6.0f, -5.0f}}},
        {"no box at all", {0.0f, 3.0f}, {0.0f, -3.0f}, {}, {{0.0f, -3.0f}}},
        {"touching the back, head-on", {0.0f, 0.8f}, {0.0f, -6.0f}, {WALL}, {{4.7f, 1.2f}, {-4.7f, 1.2f}}},
        {"touching the back, right of the middle", {1.0f, 0.8f}, {0.0f, -6.0f}, {WALL}, {{4.7f, 1.2f}}},
        {"touching the back, left of the middle", {-1.0f, 0.8f}, {0.0f, -6.0f}, {WALL}, {{-4.7f, 1.2f}}},
        {"on a back corner: on to the front one", {4.7f, 1.2f}, {0.0f, -6.0f}, {WALL}, {{4.7f, -1.2f}}},
        {"beside the wall, the goal past it", {4.7f, 0.0f}, {0.0f, -6.0f}, {WALL}, {{4.7f, -1.2f}}},
        {"goal against the far side, from behind", {0.5f, 0.8f}, {0.0f, -0.6f}, {WALL}, {{4.7f, 1.2f}}},
        {"goal against the far side, from its corner", {4.7f, -1.2f}, {0.0f, -0.6f}, {WALL}, {{0.0f, -0.6f}}},
        {"goal inside the box", {0.0f, 3.0f}, {0.0f, 0.0f}, {WALL}, {{0.0f, 0.0f}}},
        {"the first box on the way counts", {0.5f, 0.8f}, {0.0f, -12.0f}, {far, WALL}, {{4.7f, 1.2f}}},
        {"the far box once past the wall", {0.5f, -1.0f}, {0.0f, -12.0f}, {WALL, far}, {{1.7f, -10.7f}}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const glm::vec2 aim = Detour::Aim(c.From, c.To, c.Boxes, RADIUS);
        bool matched = false;
        for (const glm::vec2& e : c.Expected) matched = matched || glm::distance(aim, e) < 1e-4f;
        EXPECT_TRUE(matched) << "aims at " << aim.x << ", " << aim.y;
    }
}

// Followed step by step the aim leads from anywhere behind the wall to the goal in front, never
// through the wall and without circling.
TEST(DetourTest, FollowingTheAimReachesTheGoal) {
    const glm::vec2 goal(0.0f, -6.0f);
    // The walker's centre never comes nearer the wall than half its radius.
    const GroundBox kept = Detour::Grown(WALL, RADIUS * 0.5f);
    auto inside = [&](const glm::vec2& pAt) {
        return pAt.x > kept.Min.x && pAt.x < kept.Max.x && pAt.y > kept.Min.y && pAt.y < kept.Max.y;
    };
    for (const float x : {-6.0f, -3.9f, -0.5f, 0.0f, 0.5f, 3.9f}) {
        SCOPED_TRACE("from x " + std::to_string(x));
        glm::vec2 at(x, 0.8f);
        int steps = 0;
        for (; steps < 2000 && glm::distance(at, goal) > 0.05f; ++steps) {
            const glm::vec2 aim = Detour::Aim(at, goal, std::vector<GroundBox>{WALL}, RADIUS);
            const glm::vec2 d = aim - at;
            at += glm::length(d) > 0.02f ? d / glm::length(d) * 0.02f : d;
            ASSERT_FALSE(inside(at)) << at.x << ", " << at.y;
        }
        EXPECT_LT(steps, 2000);
    }
}

}  // namespace
