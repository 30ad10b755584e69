/*
 * Doubles a step with each failure and draws the wait at random from its upper half.
 */
#include "platform/RetryBackoff.h"

#include <algorithm>
#include <cmath>

namespace platform {

RetryBackoff::RetryBackoff(double pBaseSeconds, double pMaxSeconds)
    : mBase(pBaseSeconds), mMax(std::max(pBaseSeconds, pMaxSeconds)), mJitter(std::random_device{}()) {}

double RetryBackoff::NextDelay() {
    // With base 1 and ceiling 240, three earlier failures give a step of 8 and a wait between 4
    // and 8 seconds; eight give 240, not 256.
    const double step = std::min(mMax, mBase * std::pow(2.0, std::min(mFailures, 30)));
    ++mFailures;
    std::uniform_real_distribution<double> half(step / 2.0, step);
    return half(mJitter);
}

}  // namespace platform
