/*
 * Turns vibration lengths into a single fading shake described by a start, an end and a strength.
 * Follow passes new requests to Kick, and Offset samples the shake without changing it.
 */
#include "render/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace render {

// Lengths over 500 ms count as 500, so a shake lasts at most 1.02 seconds.
double CameraShake::SecondsFor(double pDurationMs) { return 0.12 + std::clamp(pDurationMs, 0.0, 500.0) * 0.0018; }

float CameraShake::AmplitudeFor(double pDurationMs) {
    return static_cast<float>(0.03 + std::clamp(pDurationMs, 0.0, 500.0) * 0.0011);
}

void CameraShake::Kick(double pNow, double pDurationMs) {
    if (pDurationMs <= 0.0) return;
    const float amp = AmplitudeFor(pDurationMs);
    const double end = pNow + SecondsFor(pDurationMs);
    // A weaker kick during a stronger shake does not cut it short.
    if (Active(pNow) && mAmplitude * static_cast<float>((mEnd - pNow) / (mEnd - mStart)) > amp) return;
    mStart = pNow;
    mEnd = end;
    mAmplitude = amp;
}

void CameraShake::Follow(const std::vector<std::int64_t>& pAsked, double pNow) {
    if (pAsked.size() < mFollowed) mFollowed = 0;
    for (; mFollowed < pAsked.size(); ++mFollowed) Kick(pNow, static_cast<double>(pAsked[mFollowed]));
}

glm::vec2 CameraShake::Offset(double pNow) const {
    // Also covers the state before any kick, where start equals end and the division below would
    // be by zero.
    if (pNow >= mEnd || pNow < mStart) return glm::vec2(0.0f);
    const double t = pNow - mStart;
    const float fade = static_cast<float>((mEnd - pNow) / (mEnd - mStart));
    // Squared, so halfway through only a quarter of the strength is left.
    const float a = mAmplitude * fade * fade;
    return {a * static_cast<float>(std::sin(t * 71.0)), a * static_cast<float>(std::cos(t * 57.0 + 0.7))};
}

}  // namespace render
