#include <gtest/gtest.h>

#include "render/GroundCover.h"

namespace {

// Four tiles of ground at y = 0 over -10..10 both ways, seen from above and in front.
render::GroundCover FourTiles(bool pWithoutOne = false) {
    render::GroundCover g;
    for (int i = 0; i < 4; ++i) {
        if (pWithoutOne && i == 3) continue;
        const glm::vec2 at(i % 2 ? 0.0f : -10.0f, i / 2 ? 0.0f : -10.0f);
        g.Add(at, at + glm::vec2(10.0f), 0.0f);
    }
    return g;
}

const glm::vec3 EYE(0, 10, 15);
const glm::vec3 FORWARD = glm::normalize(glm::vec3(0, -0.6f, -0.8f));
constexpr float NEAR = 0.3f;

TEST(GroundCoverTest, HidesOnlyWhatEverySightLineMeetsTheGroundBefore) {
    struct Case {
        const char* Name;
        glm::vec3 Min, Max;
        bool Hidden;
    };
    const Case cases[] = {
        {"sunk across the tiles' seams", {-1, -2, -1}, {1, -1, 1}, true},
        {"deep under a far corner", {-9, -6, -9}, {-8, -5, -8}, true},
        {"its top just under the surface", {-1, -1, -1}, {1, -0.01f, 1}, false},
        {"standing on the ground", {-1, 0, -1}, {1, 2, 1}, false},
        {"reaching out past an edge", {9, -2, -1}, {13, -1, 1}, false},
    };
    const render::GroundCover g = FourTiles();
    for (const Case& c : cases) EXPECT_EQ(g.Hides(EYE, FORWARD, NEAR, c.Min, c.Max), c.Hidden) << c.Name;
    // From beyond the ground's edge, the sight lines to a box deep under it cross the height outside.
    EXPECT_FALSE(g.Hides({0, 10, 30}, FORWARD, NEAR, {-1, -10, 8}, {1, -9, 9}));
    EXPECT_TRUE(g.Hides({0, 10, 30}, FORWARD, NEAR, {-1, -0.2f, 8}, {1, -0.1f, 9}));
}

TEST(GroundCoverTest, AGapTheEyeOrTheNearPlaneLetsAShapeShow) {
    const glm::vec3 lo(2, -2, 2), hi(3, -1, 3);  // under the tile 0..10 x 0..10
    EXPECT_TRUE(FourTiles().Hides(EYE, FORWARD, NEAR, lo, hi));
    EXPECT_FALSE(FourTiles(true).Hides(EYE, FORWARD, NEAR, lo, hi)) << "that tile missing";
    EXPECT_FALSE(FourTiles().Hides({0, -5, 15}, {0, 0, -1}, NEAR, lo, hi)) << "an eye under the ground";
    // Just above the ground, the sight lines cross it nearer than the near plane, where it is clipped.
    EXPECT_FALSE(FourTiles().Hides({2.5f, 0.1f, 4.0f}, {0, 0, -1}, NEAR, {2, -1, 3.5f}, {3, -0.5f, 3.8f}));
    EXPECT_TRUE(FourTiles().Hides({2.5f, 0.1f, 4.0f}, {0, 0, -1}, 0.01f, {2, -1, 3.5f}, {3, -0.5f, 3.8f}));
    render::GroundCover none;
    EXPECT_FALSE(none.Hides(EYE, FORWARD, NEAR, lo, hi));
}

}  // namespace
