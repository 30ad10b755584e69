/*
 * Checks weighted index picking and masked element picking. IndexForDraw takes the draw as an
 * argument, so its boundaries are tested exactly; the random functions are sampled many times and
 * judged by the set of results seen.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/Tools.h"
#include "support/EngineTest.h"

namespace {

using game::Tools;

class ToolsTest : public testsupport::EngineTest {};

TEST_F(ToolsTest, DrawMapsToIndexWithBoundariesToTheEarlierIndex) {
    struct Case {
        std::vector<float> Weights;
        float Draw;
        int Index;
    };
    // The weights form consecutive ranges. With 0.6, 0.3 and 0.1 at indices 3 to 5, a draw of 0.7
    // lies past 0.6 but within 0.9, giving index 4.
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, 0.0f, 0},
        {{0.5f, 0.5f}, 0.5f, 0},        // on the boundary: the earlier index
        {{0.5f, 0.5f}, 0.5001f, 1},
        {{0.5f, 0.5f}, 1.0f, 1},
        {{0.0f, 0.0f, 0.0f, 0.6f, 0.3f, 0.1f}, 0.0f, 3},  // zero weights own no range
        {{0.0f, 0.0f, 0.0f, 0.6f, 0.3f, 0.1f}, 0.7f, 4},
        {{0.5f}, 0.9f, 0},               // shortfall below 1 goes to the last pickable index
        {{0.3f, 0.2f, 0.0f}, 0.9f, 1},
        {{0.00005f, 0.2f}, 0.0f, 1},     // at or below 0.0001 never picked
        {{0.0001f, 0.2f}, 0.0f, 1},
        {{0.8f, 0.8f, 0.5f}, 1.0f, 1},   // ranges starting above 1 are unreachable
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools::IndexForDraw(c.Weights, c.Draw), c.Index) << "draw " << c.Draw;
}

TEST_F(ToolsTest, RandomIndexPicksOnlyWeightedIndices) {
    std::set<int> seen;
    // With 500 draws, missing even the 0.1 weight is practically impossible.
    for (int i = 0; i < 500; ++i) seen.insert(Tools::GetRandomIndex({0.0f, 0.0f, 0.0f, 0.6f, 0.3f, 0.1f}));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Tools::GetRandomIndex({0.5f}), 0);
        EXPECT_EQ(Tools::GetRandomIndex({0.00005f, 0.2f}), 1);
    }
    // Has to come before the next two calls, which log the error this line rules out. With no
    // pickable weight, or no weights, the result is index 0.
    EXPECT_FALSE(eng::Log::CapturedContains(eng::LogLevel::Error, "GetRandomIndex"));
    EXPECT_EQ(Tools::GetRandomIndex({0.0f, 0.00001f}), 0);
    EXPECT_EQ(Tools::GetRandomIndex({}), 0);
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "GetRandomIndex: no weight above 0.0001"));
}

TEST_F(ToolsTest, RandomElementSkipsMaskedElements) {
    const std::vector<int> full = {1, 2, 3, 4};
    // The mask lists values in any order; only 3 is left to pick.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Tools::GetRandomElementOfList(full, {4, 1, 2}), 3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Tools::GetRandomElementOfList(full, {2}));
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4}));
    // 0 is not in the list, so it can only be the fallback for a fully masked list.
    EXPECT_EQ(Tools::GetRandomElementOfList(full, full), 0);
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "every element is masked"));
}

}  // namespace
