/*
 * Holds two Mersenne Twister streams and their seed in one static state, so that presentation
 * draws never advance the game's stream. The public methods pick a stream and pass it to shared
 * helpers, which turn raw 64-bit draws into integers or floats. Seed restarts both streams; a
 * sequence repeats only if the same calls follow in the same order.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace eng {
namespace {

struct RandomState {
    std::uint64_t Seed = 1;
    std::mt19937_64 Engine{1};
    std::mt19937_64 Presentation{PresentationSeed(1)};
    static std::uint64_t PresentationSeed(std::uint64_t pSeed) { return pSeed ^ 0x5DEECE66DA3C1F27ull; }
};

RandomState& State() {
    static RandomState sState;
    return sState;
}

// Uniform in [0, pBound) without modulo bias; the mapping is ours, so it is the same everywhere.
std::uint64_t Below(std::uint64_t pBound, std::mt19937_64& pEngine) {
    // The largest usable multiple of pBound, which must not be 0. For 10 the limit ends in 610, so
    // the top six 64-bit values are drawn again and each remainder stays equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % pBound;
    std::uint64_t x;
    do {
        x = pEngine();
    } while (x >= limit);
    return x % pBound;
}
std::uint64_t Below(std::uint64_t pBound) { return Below(pBound, State().Engine); }

int RangeOf(int pMin, int pMaxExclusive, std::mt19937_64& pEngine) {
    // An empty range takes no draw, so the stream stays where it was.
    if (pMaxExclusive <= pMin) return pMin;
    // Widened first, since the span from INT_MIN to INT_MAX overflows an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(pMaxExclusive) - pMin);
    return static_cast<int>(pMin + static_cast<std::int64_t>(Below(span, pEngine)));
}

float UnitOf(std::mt19937_64& pEngine) {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    const std::uint64_t bits = pEngine() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float RangeOf(float pMin, float pMax, float pUnit) {
    if (pUnit >= 1.0f) return pMax;  // the sum below may round past either end
    const float r = pMin + (pMax - pMin) * pUnit;
    // Ordered bounds let the ends be given in either order.
    return std::clamp(r, std::min(pMin, pMax), std::max(pMin, pMax));
}

}  // namespace

void Random::Seed(std::uint64_t pSeed) {
    State().Seed = pSeed;
    State().Engine.seed(pSeed);
    State().Presentation.seed(RandomState::PresentationSeed(pSeed));
}

int Random::PresentationRange(int pMin, int pMaxExclusive) {
    return RangeOf(pMin, pMaxExclusive, State().Presentation);
}

std::uint64_t Random::GetSeed() { return State().Seed; }
std::uint64_t Random::NextBits() { return State().Engine(); }

int Random::Range(int pMin, int pMaxExclusive) { return RangeOf(pMin, pMaxExclusive, State().Engine); }

int Random::RangeInclusive(int pMin, int pMax) {
    if (pMax < pMin) return pMin;
    // The 1 is added in 64 bits: the full int range gives 4294967296, which 32 bits cannot hold.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(pMax) - pMin) + 1;
    return static_cast<int>(pMin + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() { return UnitOf(State().Engine); }

float Random::PresentationRange(float pMin, float pMax) { return RangeOf(pMin, pMax, UnitOf(State().Presentation)); }

float Random::Range(float pMin, float pMax) { return RangeOf(pMin, pMax, Value()); }

}  // namespace eng
