#pragma once
#include <cstddef>
#include <vector>

namespace render {

// Frame times in milliseconds, summarised as the median and the 99th percentile (nearest rank).
class FrameStats {
public:
    void Add(double pMilliseconds) { mSamples.push_back(pMilliseconds); }
    size_t Count() const { return mSamples.size(); }
    // Over the last pLast samples (all when 0 or more than there are).
    double Percentile(double pShare, size_t pLast = 0) const;
    double Median(size_t pLast = 0) const { return Percentile(0.5, pLast); }
    void Clear() { mSamples.clear(); }

private:
    std::vector<double> mSamples;
};

}  // namespace render
