/*
 * Converts between UTF-8 and code points, and uses both directions to cut a text into stretches by
 * font. SplitRuns decodes the whole text, lets the two callbacks choose the font, and encodes each
 * stretch again, so malformed input reaches the runs as U+FFFD. Nothing is kept between calls.
 */
#include "render/TextRuns.h"

namespace render {

// The lead byte's top bits tell how many bytes follow, and each of those adds six bits: E2 82 AC
// grows from 0x2 to 0x82 to 0x20AC.
std::vector<char32_t> DecodeUtf8(std::string_view pText) {
    std::vector<char32_t> out;
    out.reserve(pText.size());
    size_t i = 0;
    while (i < pText.size()) {
        const auto c = static_cast<unsigned char>(pText[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, gets one mark of its own.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + extra >= pText.size()) {  // cut off in the middle of a character
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(pText[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so the byte that broke the sequence is decoded in
            // its own right: C3 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Encodes the half-open range from pBegin to pEnd; an end past the last code point is clipped.
std::string EncodeUtf8(const std::vector<char32_t>& pCodePoints, size_t pBegin, size_t pEnd) {
    std::string s;
    for (size_t i = pBegin; i < pEnd && i < pCodePoints.size(); ++i) {
        const char32_t c = pCodePoints[i];
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::vector<TextRun> SplitRuns(std::string_view pText, const std::function<bool(char32_t)>& pMainHas,
                               const std::function<bool(char32_t)>& pFallbackHas) {
    const std::vector<char32_t> cps = DecodeUtf8(pText);
    std::vector<TextRun> runs;
    size_t start = 0;
    // -1 means no character seen yet, so a leading space is looked up like any other character.
    int current = -1;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        int font;
        // With a and b in the main font and X only in the fallback, "a X X b" becomes "a ", "X X "
        // and "b"; looking spaces up would cut the X stretch apart.
        if (c == U' ' && current >= 0)
            font = current;
        else
            font = (!pMainHas(c) && pFallbackHas(c)) ? 1 : 0;
        if (current < 0) current = font;
        if (font != current) {
            runs.push_back({current, EncodeUtf8(cps, start, i)});
            start = i;
            current = font;
        }
    }
    // The loop stores a run only when the font changes, so the last one is added here; an empty
    // text gives no runs.
    if (current >= 0) runs.push_back({current, EncodeUtf8(cps, start, cps.size())});
    return runs;
}

}  // namespace render
