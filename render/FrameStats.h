#pragma once
#include <cstddef>
#include <vector>

namespace render {

// Frame times in milliseconds, summarised as the median and the 99th percentile (nearest rank).
class FrameStats {
public:
    void Add(double pMilliseconds) { mSamples.push_back(pMilliseconds); }
    size_t Count() const { return mSamples.size(); }
    double Percentile(double pShare) const;
    double Median() const { return Percentile(0.5); }
    void Clear() { mSamples.clear(); }

private:
    std::vector<double> mSamples;
};

}  // namespace render
