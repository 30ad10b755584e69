/*
 * Turns arbitrary bytes into text fit for a message. PrintableText walks the input, asks
 * SequenceLength how many bytes the next character takes, and copies that sequence whole or passes
 * one byte to Escape. No state survives a call.
 */
#include "engine/core/PrintableText.h"

#include <cstdio>

namespace eng {
namespace {

// Length of the well-formed UTF-8 sequence starting at pAt, or 0 when it is broken.
std::size_t SequenceLength(std::string_view pText, std::size_t pAt) {
    const auto b = static_cast<unsigned char>(pText[pAt]);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) n = 2, min = 0x80, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 3, min = 0x800, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = b & 0x07;
    else return 0;
    // A sequence cut off by the end of the text counts as broken, which also keeps the loop below
    // in bounds.
    if (pAt + n > pText.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(pText[pAt + i]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms: C0 80 decodes to 0, below the two-byte minimum 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 controls (U+0080 to U+009F) act as escape sequences on some terminals.
    if (cp >= 0x80 && cp <= 0x9F) return 0;
    return n;
}

void Escape(std::string& pOut, unsigned char pByte) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", pByte);
    pOut += buf;
}

}  // namespace

std::string PrintableText(std::string_view pText, std::size_t pMaxBytes) {
    std::string out;
    std::size_t i = 0;
    // The limit counts output bytes, escapes included, and is tested before each append, so the
    // last piece may pass it.
    while (i < pText.size() && out.size() < pMaxBytes) {
        const auto b = static_cast<unsigned char>(pText[i]);
        const std::size_t n = SequenceLength(pText, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            Escape(out, b);
            // Skips one byte only, so a valid character right after a broken one is still copied.
            ++i;
            continue;
        }
        out.append(pText.substr(i, n));
        i += n;
    }
    if (i < pText.size()) out += "... (" + std::to_string(pText.size()) + " bytes)";
    return out;
}

}  // namespace eng
