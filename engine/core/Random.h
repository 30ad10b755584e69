#pragma once
#include <cstdint>

namespace eng {

// The one seeded generator behind every random draw of the game, so that a run repeats exactly.
class Random {
public:
    static void Seed(std::uint64_t pSeed);
    static std::uint64_t GetSeed();
    // Uniform integer in [pMin, pMaxExclusive); pMin when the range is empty.
    static int Range(int pMin, int pMaxExclusive);
    // Uniform integer in [pMin, pMax].
    static int RangeInclusive(int pMin, int pMax);
    // Uniform float on the closed range [pMin, pMax].
    static float Range(float pMin, float pMax);
    // Uniform float on [0, 1].
    static float Value();
    static std::uint64_t NextBits();
    // Uniform integer in [pMin, pMaxExclusive) for what is only seen or heard (which clip of a
    // sound plays), from a second stream seeded with the first: switching the sound off, or a
    // voice held back, then changes no draw of the game.
    static int PresentationRange(int pMin, int pMaxExclusive);
    // Uniform float on [pMin, pMax] from the same second stream (how debris is cut).
    static float PresentationRange(float pMin, float pMax);
};

}  // namespace eng
