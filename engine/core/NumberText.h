#pragma once
#include <string>
#include <string_view>

namespace eng {

// Floating-point numbers to text and back, the same on every platform the game is built for (not
// every standard library has the floating-point to_chars/from_chars).
class NumberText {
public:
    // The shortest text that reads back as the same number, in fixed or scientific notation,
    // whichever is shorter (fixed on a tie): 100 -> "100", 1e16 -> "1e+16", 0.1f -> "0.1".
    // Not for NaN or infinities: the callers spell those their own way.
    static std::string Shortest(double pValue);
    static std::string Shortest(float pValue);

    // The whole of pText as a number ("-1.5", "2e-3", "inf", "nan"): no spaces, no '+' in front,
    // no hexadecimal. False, with pOut unchanged, for anything else or a number out of range.
    static bool Parse(std::string_view pText, double& pOut);
    static bool Parse(std::string_view pText, float& pOut);
};

}  // namespace eng
