/*
 * A float RGBA colour, opaque white by default; Rgb divides its integer channels by 255, so 51
 * becomes 0.2, but takes alpha as it is.
 */
#pragma once

namespace eng {

struct Color {
    float R = 1.0f, G = 1.0f, B = 1.0f, A = 1.0f;

    static constexpr Color Rgb(int pR, int pG, int pB, float pA = 1.0f) {
        return Color{pR / 255.0f, pG / 255.0f, pB / 255.0f, pA};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace eng
