/*
 * Converts flags and numbers to text and back. Both number writers share one template, which
 * settles NaN and the infinities before asking for the shortest form. Both parsers trim blanks,
 * drop a leading plus and assign the output last, so a failed parse leaves the caller's value
 * untouched.
 */
#include "game/publisher/util/ZelkoText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/NumberText.h"

namespace game {

namespace {

// The result points into pText, so it is valid only while that string lives unchanged.
std::string_view Trim(const std::string& pText) {
    std::string_view v(pText);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}

template <typename F>
std::string Shortest(F pValue) {
    if (std::isnan(pValue)) return "NaN";
    if (std::isinf(pValue)) return pValue > 0 ? "Infinity" : "-Infinity";
    return eng::NumberText::Shortest(pValue);
}

}  // namespace

std::string ZelkoText::Bool(bool pValue) { return pValue ? "True" : "False"; }

std::string ZelkoText::Float(float pValue) { return Shortest(pValue); }

std::string ZelkoText::Double(double pValue) { return Shortest(pValue); }

bool ZelkoText::ParseInt(const std::string& pText, int& pOut) {
    std::string_view v = Trim(pText);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    int value = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), value);
    // A number too large for int sets ec, and a tail such as the "a" in "12a" stops ptr early;
    // either one rejects the text.
    if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return false;
    pOut = value;
    return true;
}

bool ZelkoText::ParseFloat(const std::string& pText, float& pOut) {
    std::string_view v = Trim(pText);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    float value = 0.0f;
    if (!eng::NumberText::Parse(v, value) || !std::isfinite(value)) return false;
    pOut = value;
    return true;
}

}  // namespace game
