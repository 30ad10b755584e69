/*
 * Maps linear progress to eased progress with one closed formula per curve and no stored state.
 * EaseEvaluate settles both ends itself, so the formulas, including the bounce helper, only shape
 * what lies between.
 */
#include "engine/core/Ease.h"

#include <cmath>

#include "engine/core/Trig.h"

namespace eng {
namespace {
constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;

// Four parabolas of equal curvature whose offsets make neighbours meet at 1: at t = 1/d the first
// gives 1, the second 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseEvaluate(Ease pEase, float t) {
    // The exact ends need this: at 0 the InExpo formula would give 2^-10, about 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (pEase) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - Trig::Cos(t * PI / 2);
        case Ease::OutSine: return Trig::Sin(t * PI / 2);
        case Ease::InOutSine: return -(Trig::Cos(PI * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // Back curves leave the 0 to 1 range: t = 0.5 gives about -0.088 here.
        case Ease::InBack: return (BACK + 1) * t * t * t - BACK * t * t;
        case Ease::OutBack: return 1 + (BACK + 1) * std::pow(t - 1, 3.0f) + BACK * std::pow(t - 1, 2.0f);
        case Ease::InOutBack: {
            constexpr float c = BACK * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::OutBounce: return OutBounce(t);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace eng
