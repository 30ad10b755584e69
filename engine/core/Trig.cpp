/*
 * Computes sines and cosines by reducing the angle to a quarter turn and summing a series, and
 * gets the inverse functions from one arctangent routine. The public functions widen their floats
 * to double and convert back at the end. AngleAxis and Slerp use the double helpers directly, so
 * they avoid an extra rounding in between.
 */
#include "engine/core/Trig.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

// With pi/2 split in two, k * HALF_PI_HI is exact in a double while k stays below 2^20, so the
// subtraction in Reduce keeps the low bits that HALF_PI_LO then corrects.
constexpr double HALF_PI_HI = 1.5707963267341256;        // the leading 33 bits of pi/2
constexpr double HALF_PI_LO = 6.077100506506192601e-11;  // the rest
constexpr double HALF_PI = 1.5707963267948966;
constexpr double TWO_OVER_PI = 0.63661977236758134;

// sin and cos of r in [-pi/4, pi/4] by their Taylor series, far past a float's precision.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 9; ++n) {
        // Each term comes from the one before: n = 1 divides by 6 and n = 2 by 20, which makes r^5
        // / 120.
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// pX reduced to r in [-pi/4, pi/4] and its quadrant: pX = quadrant * pi/2 + r.
double Reduce(double pX, long long& pQuadrant) {
    // For pX = 3, k is 2 and r is about -0.1416; SinOf then takes quadrant 2 and returns -sin(r),
    // about 0.1411.
    const double k = std::nearbyint(pX * TWO_OVER_PI);
    pQuadrant = static_cast<long long>(k);
    return (pX - k * HALF_PI_HI) - k * HALF_PI_LO;
}

double SinOf(double pX) {
    long long q = 0;
    const double r = Reduce(pX, q);
    // The mask also works for negative quadrants: -1 & 3 is 3.
    switch (q & 3) {
        case 0: return SinSeries(r);
        case 1: return CosSeries(r);
        case 2: return -SinSeries(r);
        default: return -CosSeries(r);
    }
}

double CosOf(double pX) {
    long long q = 0;
    const double r = Reduce(pX, q);
    switch (q & 3) {
        case 0: return CosSeries(r);
        case 1: return -SinSeries(r);
        case 2: return -CosSeries(r);
        default: return SinSeries(r);
    }
}

// atan of t in [0, 1]: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to below
// tan(pi/16), then its series.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double power = t, sum = t;
    for (int n = 1; n <= 12; ++n) {
        power *= -t2;
        sum += power / static_cast<double>(2 * n + 1);
    }
    // Two halvings are undone by the factor 4: t = 1 shrinks to 0.4142 and then 0.1989, whose
    // arctangent 0.19635 times 4 is pi/4.
    return 4.0 * sum;
}

double Atan2Of(double pY, double pX) {
    // Both zero would divide 0 by 0; the signs of the zeros choose between a signed zero and plus
    // or minus pi.
    if (pY == 0.0 && pX == 0.0) return std::signbit(pX) ? (std::signbit(pY) ? -2.0 * HALF_PI : 2.0 * HALF_PI) : pY;
    const double ay = std::fabs(pY), ax = std::fabs(pX);
    // Dividing the smaller by the larger keeps the argument within [0, 1]. For (1, -1) this gives
    // pi/4, and the mirroring for negative pX makes it 3 pi/4.
    double a = ay <= ax ? AtanUnit(ay / ax) : HALF_PI - AtanUnit(ax / ay);
    if (pX < 0.0) a = 2.0 * HALF_PI - a;
    return std::signbit(pY) ? -a : a;
}

// An input just past 1 from rounding would otherwise put a negative number under the square root
// in Asin and Acos. NaN passes through.
double Clamped(float pValue) { return pValue < -1.0f ? -1.0 : pValue > 1.0f ? 1.0 : static_cast<double>(pValue); }

}  // namespace

float Trig::Sin(float pRadians) { return static_cast<float>(SinOf(pRadians)); }
float Trig::Cos(float pRadians) { return static_cast<float>(CosOf(pRadians)); }
float Trig::Atan2(float pY, float pX) { return static_cast<float>(Atan2Of(pY, pX)); }

float Trig::Asin(float pValue) {
    const double x = Clamped(pValue);
    // The product (1 - x)(1 + x) keeps precision near 1, where 1 - x * x would lose digits.
    return static_cast<float>(Atan2Of(x, std::sqrt((1.0 - x) * (1.0 + x))));
}

float Trig::Acos(float pValue) {
    const double x = Clamped(pValue);
    return static_cast<float>(Atan2Of(std::sqrt((1.0 - x) * (1.0 + x)), x));
}

glm::quat Trig::AngleAxis(float pRadians, const glm::vec3& pAxis) {
    const double half = static_cast<double>(pRadians) * 0.5;
    const float s = static_cast<float>(SinOf(half));
    return glm::quat(static_cast<float>(CosOf(half)), pAxis.x * s, pAxis.y * s, pAxis.z * s);
}

glm::quat Trig::Slerp(const glm::quat& pFrom, const glm::quat& pTo, float pT) {
    glm::quat to = pTo;
    float cosine = glm::dot(pFrom, pTo);
    // A quaternion and its negative are the same rotation; flipping one makes the path the shorter
    // arc.
    if (cosine < 0.0f) {
        to = -pTo;
        cosine = -cosine;
    }
    // Nearly the same rotation: the straight mix, as the arc's sine would divide by almost zero.
    if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) return pFrom * (1.0f - pT) + to * pT;
    const double angle = Atan2Of(std::sqrt((1.0 - cosine) * (1.0 + static_cast<double>(cosine))), cosine);
    const double sine = SinOf(angle);
    // The weights follow the arc's sines: at pT = 0.5 and an angle of 60 degrees both are 0.5 /
    // 0.866, about 0.577. pT is not clamped.
    const float a = static_cast<float>(SinOf((1.0 - pT) * angle) / sine);
    const float b = static_cast<float>(SinOf(pT * angle) / sine);
    return pFrom * a + to * b;
}

}  // namespace eng
