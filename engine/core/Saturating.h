#pragma once
#include <limits>

namespace eng {

// pValue + pStep held at the ends of the 32-bit range: a saved counter at its limit stays there
// instead of overflowing (undefined behaviour) into a negative count.
constexpr int AddSaturated(int pValue, int pStep) {
    if (pStep > 0 && pValue > std::numeric_limits<int>::max() - pStep) return std::numeric_limits<int>::max();
    if (pStep < 0 && pValue < std::numeric_limits<int>::min() - pStep) return std::numeric_limits<int>::min();
    return pValue + pStep;
}

}  // namespace eng
