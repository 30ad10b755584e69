#pragma once
#include <random>

namespace platform {

// Waits between failed attempts: doubling from a base up to a ceiling, each drawn at random from
// the upper half of its step so that many clients that failed together do not retry together.
// Its jitter has a generator of its own: the game's seeded draws are not touched.
class RetryBackoff {
public:
    RetryBackoff(double pBaseSeconds, double pMaxSeconds);
    // The wait after one more failure.
    double NextDelay();
    void Reset() { mFailures = 0; }
    int Failures() const { return mFailures; }

private:
    double mBase;
    double mMax;
    int mFailures = 0;
    std::minstd_rand mJitter;
};

}  // namespace platform
