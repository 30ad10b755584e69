/*
 * Tests number-to-text and text-to-number conversion in three ways: Shortest against the standard
 * library's output, Parse against a table of accepted and refused texts, and both together as a
 * round trip. The random tests build numbers from raw bits, so they reach tiny, huge and subnormal
 * values alike, and their fixed seeds repeat the same sequence on each run.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

namespace {

// The desktop's standard library has the floating-point to_chars: the helper must write what it
// writes, digit for digit, so texts saved on one platform read the same on the other.
template <typename F>
std::string Reference(F pValue) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, pValue);
    // to_chars writes no terminating zero, so r.ptr marks where the text ends.
    return std::string(buf, r.ptr);
}

// Bits must be at least as wide as F, since the copy reads sizeof(F) bytes from it.
template <typename F, typename Bits>
F FromBits(Bits pBits) {
    F value;
    std::memcpy(&value, &pBits, sizeof value);
    return value;
}

TEST(NumberTextTest, ShortestMatchesToCharsOnChosenValues) {
    for (double v : {0.0, -0.0, 1.0, -1.5, 100.0, 1e16, 1e15, 123456789.0, 0.001, 0.0001, 1e-7, 0.1, 0.3,
                     1.0 / 3.0, 2.5e-310, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::denorm_min(), 9007199254740993.0, 5e-324, 1e22, 1e23})
        EXPECT_EQ(eng::NumberText::Shortest(v), Reference(v)) << v;
    // These stay floats because the shortest text depends on the type: 0.1f gives 0.1, but widened
    // to a double it would need 0.10000000149011612.
    for (float v : {0.0f, 1.0f, 0.1f, -2.75f, 16777216.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f, 1e7f, 1e6f,
                    0.3f, 1234.5678f})
        EXPECT_EQ(eng::NumberText::Shortest(v), Reference(v)) << v;
}

TEST(NumberTextTest, ShortestMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 bits(7);
    int checked = 0;
    while (checked < 20000) {
        const double d = FromBits<double>(bits());
        const float f = FromBits<float>(static_cast<std::uint32_t>(bits()));
        // Infinities and NaNs are skipped without counting, so 20000 finite pairs are really
        // compared.
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        ASSERT_EQ(eng::NumberText::Shortest(d), Reference(d));
        ASSERT_EQ(eng::NumberText::Shortest(f), Reference(f));
        ++checked;
    }
}

TEST(NumberTextTest, ParseTakesOnlyAWholeNumber) {
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},   {"-2e-3", true, -2e-3}, {"7", true, 7.0},      {".5", true, 0.5},
        {"5.", true, 5.0},    {"1E3", true, 1000.0},  {"", false, 0},        {"-", false, 0},
        {"+1", false, 0},     {" 1", false, 0},       {"1 ", false, 0},      {"1e", false, 0},
        {"1e+", false, 0},    {"0x10", false, 0},     {"1.2.3", false, 0},   {".", false, 0},
        {"1e400", false, 0},  {"abc", false, 0},      {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        // The 42 shows whether a refused text leaves the output alone: after "1e400" it must still
        // be 42.
        double d = 42.0;
        EXPECT_EQ(eng::NumberText::Parse(c.Text, d), c.Ok) << c.Text;
        EXPECT_EQ(d, c.Ok ? c.Value : 42.0) << c.Text;
    }
    double inf = 0, nan = 0;
    EXPECT_TRUE(eng::NumberText::Parse("-inf", inf));
    EXPECT_TRUE(std::isinf(inf) && inf < 0);
    EXPECT_TRUE(eng::NumberText::Parse("nan", nan));
    // NaN differs even from itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(nan));
    float f = 0;
    EXPECT_FALSE(eng::NumberText::Parse("1e39", f));  // beyond a float's range
    EXPECT_TRUE(eng::NumberText::Parse("0.1", f));
    EXPECT_EQ(f, 0.1f);
}

TEST(NumberTextTest, ShortestReadsBackAsTheSameNumber) {
    std::mt19937_64 bits(11);
    for (int i = 0; i < 5000; ++i) {
        const double d = FromBits<double>(bits());
        if (!std::isfinite(d)) continue;
        double back = 0;
        ASSERT_TRUE(eng::NumberText::Parse(eng::NumberText::Shortest(d), back));
        ASSERT_EQ(back, d);
    }
}

}  // namespace
