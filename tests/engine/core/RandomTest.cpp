/*
 * Checks the random number source: which ends its integer and float ranges can return, that a seed
 * replays its sequence, and that presentation draws run beside the game stream without moving it.
 * The generator is static state shared by the tests, so those that compare sequences call Seed
 * before each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "support/EngineTest.h"

namespace {

using eng::Random;

class RandomTest : public testsupport::EngineTest {};

TEST_F(RandomTest, IntegerRangesHaveTheRightEnds) {
    struct Case {
        int Min, Max;
        bool Inclusive;
    };
    // An exclusive range stops one short of Max: {-3, 2, false} gives last = 1 and five distinct
    // values, -3 to 1, while {0, 4, true} reaches 4 itself.
    const Case cases[] = {{0, 4, false}, {0, 4, true}, {-3, 2, false}, {10100, 10104, true}, {7, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + (c.Inclusive ? "..=" : "..<") + std::to_string(c.Max));
        std::set<int> seen;
        // At most five values are possible per case, so 2000 draws make missing one of them
        // practically impossible; begin, rbegin and size then pin down the whole range.
        for (int i = 0; i < 2000; ++i) seen.insert(c.Inclusive ? Random::RangeInclusive(c.Min, c.Max)
                                                               : Random::Range(c.Min, c.Max));
        const int last = c.Inclusive ? c.Max : c.Max - 1;
        EXPECT_EQ(*seen.begin(), c.Min);
        EXPECT_EQ(*seen.rbegin(), last);
        EXPECT_EQ(seen.size(), static_cast<size_t>(last - c.Min + 1));
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(Random::RangeInclusive(5, 5), 5);
}

TEST_F(RandomTest, FloatRangesAreClosedAndSeedsRepeat) {
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.11f);
    EXPECT_GT(high, 0.69f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    auto draws = [] {
        std::vector<float> out;
        // Odd draws take a float and even ones an integer, so the replay also covers the two kinds
        // interleaved.
        for (int i = 0; i < 20; ++i) out.push_back(i % 2 ? Random::Value() : static_cast<float>(Random::Range(0, 100)));
        return out;
    };
    Random::Seed(42);
    const std::vector<float> first = draws();
    Random::Seed(42);
    EXPECT_EQ(draws(), first);
    EXPECT_EQ(Random::GetSeed(), 42u);
    Random::Seed(43);
    EXPECT_NE(draws(), first);
}

}  // namespace

namespace {

TEST_F(RandomTest, PresentationDrawsLeaveTheGameStreamAloneAndRepeatWithTheSeed) {
    Random::Seed(42);
    // These are the first two outputs of the game stream for seed 42, kept as the reference for
    // the draws below.
    const std::uint64_t a = Random::NextBits();
    const std::uint64_t b = Random::NextBits();
    Random::Seed(42);
    std::vector<int> shown;
    for (int i = 0; i < 50; ++i) shown.push_back(Random::PresentationRange(0, 7));
    // Fifty presentation draws came since the seeding, yet the game stream still gives its first
    // output; had they shared its state, this would be a later one.
    EXPECT_EQ(Random::NextBits(), a);
    for (int i = 0; i < 50; ++i) Random::PresentationRange(0, 7);
    EXPECT_EQ(Random::NextBits(), b);
    Random::Seed(42);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(Random::PresentationRange(0, 7));
    EXPECT_EQ(again, shown);
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 7u);
    EXPECT_EQ(Random::PresentationRange(3, 3), 3);
}

}  // namespace
