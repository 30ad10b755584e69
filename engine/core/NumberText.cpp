#include "engine/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

template <typename F>
F ReadBack(const char* pText) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(pText, nullptr);
    else
        return std::strtod(pText, nullptr);
}

// The fewest significant digits that read back as pValue, as printf's correctly rounded "%.*e"
// gives them; then laid out as fixed or scientific notation, whichever is shorter.
template <typename F>
std::string ShortestOf(F pValue) {
    char buf[64];
    const int most = std::numeric_limits<F>::max_digits10 - 1;
    for (int precision = 0; precision <= most; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(pValue));
        if (precision == most || ReadBack<F>(buf) == pValue) break;
    }
    const std::string sci(buf);
    const size_t e = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(sci.c_str() + e + 1);
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    // Appended piece by piece: GCC 12 at -O3 reports a false overlapping copy for "." + text.
    if (n > 1) scientific.append(".").append(digits, 1);
    const int magnitude = std::abs(exponent);
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);

    std::string fixed;
    if (exponent + 1 >= n) {
        // A whole number: its exact digits, which are as short as the shortest ones padded with
        // zeros and closer to the value.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(pValue)));
        fixed = buf;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + best : best;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameLetters(std::string_view pText, std::string_view pLower) {
    if (pText.size() != pLower.size()) return false;
    for (size_t i = 0; i < pText.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(pText[i])) != pLower[i]) return false;
    return true;
}

// Decimal digits with at most one point and at least one digit, then an optional exponent; or
// the names of infinity and NaN. A '-' may lead.
bool IsNumberText(std::string_view pText) {
    if (!pText.empty() && pText[0] == '-') pText.remove_prefix(1);
    if (SameLetters(pText, "inf") || SameLetters(pText, "infinity") || SameLetters(pText, "nan")) return true;
    size_t i = 0, digits = 0;
    while (i < pText.size() && IsDigit(pText[i])) ++i, ++digits;
    if (i < pText.size() && pText[i] == '.') {
        ++i;
        while (i < pText.size() && IsDigit(pText[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < pText.size() && (pText[i] == 'e' || pText[i] == 'E')) {
        ++i;
        if (i < pText.size() && (pText[i] == '+' || pText[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < pText.size() && IsDigit(pText[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == pText.size();
}

template <typename F>
bool ParseAs(std::string_view pText, F& pOut) {
    if (!IsNumberText(pText)) return false;
    const std::string text(pText);
    errno = 0;
    const F value = ReadBack<F>(text.c_str());
    // Too large, or too small to be anything but zero; a subnormal result is still a number.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    pOut = value;
    return true;
}

}  // namespace

std::string NumberText::Shortest(double pValue) { return ShortestOf(pValue); }
std::string NumberText::Shortest(float pValue) { return ShortestOf(pValue); }
bool NumberText::Parse(std::string_view pText, double& pOut) { return ParseAs(pText, pOut); }
bool NumberText::Parse(std::string_view pText, float& pOut) { return ParseAs(pText, pOut); }

}  // namespace eng
