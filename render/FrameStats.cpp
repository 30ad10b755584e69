/*
 * Summarises the newest samples by sorting a copy of that tail, which leaves the stored samples in
 * their order of arrival.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace render {

double FrameStats::Percentile(double pShare, size_t pLast) const {
    if (mSamples.empty()) return 0.0;
    const size_t from = pLast == 0 || pLast >= mSamples.size() ? 0 : mSamples.size() - pLast;
    std::vector<double> sorted(mSamples.begin() + static_cast<std::ptrdiff_t>(from), mSamples.end());
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: a share of 0.5 over 5 samples gives ceil(2.5) = 3, so index 2.
    const double rank = std::ceil(std::clamp(pShare, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace render
