#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// UTF-8 to code points; a malformed byte becomes U+FFFD so a bad text still shows something.
std::vector<char32_t> DecodeUtf8(std::string_view pText);
std::string EncodeUtf8(const std::vector<char32_t>& pCodePoints, size_t pBegin, size_t pEnd);

// A stretch of a text drawn with one font: 0 the main font, 1 the fallback.
struct TextRun {
    int Font;
    std::string Utf8;
};

// Splits a text where the font that has its glyphs changes. A character neither font has stays
// with the main font (and shows as its missing-glyph box); spaces join the run they stand in.
std::vector<TextRun> SplitRuns(std::string_view pText, const std::function<bool(char32_t)>& pMainHas,
                               const std::function<bool(char32_t)>& pFallbackHas);

}  // namespace render
