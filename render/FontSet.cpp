/*
 * Renders UTF-8 text into an alpha bitmap with a main font and a fallback for the glyphs the main
 * one lacks. Open finds the font files once, and Font opens and caches a face for each size.
 * Render splits the text at newlines, Lines wraps each part to the width using LineWidth, and each
 * line is drawn in runs of a single font. Measuring and drawing split runs by the same tests, so
 * widths agree with what is drawn.
 */
#include "render/FontSet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "render/FontLookup.h"
#include "render/LineBreaks.h"
#include "render/TextRuns.h"

namespace render {
namespace {

// The text a fallback face must draw: the game's Chinese and Japanese texts.
constexpr char32_t CJK_PROBE = U'\u4E2D';
// Steers which face is preferred; whether a face is accepted depends on the probe character alone.
const char* const CJK_LANGUAGE = "zh-cn";

}  // namespace

// Fonts have to be closed while the library is still running, and the library is shut down only if
// this set started it.
FontSet::~FontSet() {
    for (auto& [key, f] : mFonts)
        if (f) TTF_CloseFont(f);
    mFonts.clear();
    if (mOwnsTtf) TTF_Quit();
}

// Only success is remembered. After a failure the next call searches again, without starting the
// library a second time.
bool FontSet::Open() {
    if (mOpened) return true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            eng::Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
            return false;
        }
        mOwnsTtf = true;
    }
    bool exact = false;
    mMainPath = FontLookup::Family(MAIN_FAMILY, false, exact);
    if (mMainPath.empty()) {
        eng::Log::Error("No font found through fontconfig: install fonts-dejavu-core to see texts");
        return false;
    }
    if (!exact)
        eng::Log::Warning(std::string("No ") + MAIN_FAMILY + " font: texts use " + mMainPath +
                          " (install fonts-dejavu-core)");
    bool boldExact = false;
    mBoldPath = FontLookup::Family(MAIN_FAMILY, true, boldExact);
    // Regular and bold should come from the same family. If the regular face is exact but the bold
    // one is a substitute, bold text uses the regular file.
    if (mBoldPath.empty() || boldExact != exact) mBoldPath = mMainPath;
    // A missing fallback is no failure: the path stays empty, and texts are drawn with the main
    // font alone.
    mFallbackPath = FontLookup::Covering(CJK_PROBE, CJK_LANGUAGE);
    if (mFallbackPath.empty())
        eng::Log::Warning(
            "No CJK font found: Chinese and Japanese texts will show empty boxes (install fonts-droid-fallback)");
    mOpened = true;
    return true;
}

// Returns a font that the set keeps and closes, so callers must not close it. Open has to come
// first, because with the paths still empty a null would be cached for that size.
TTF_Font* FontSet::Font(int pWhich, int pPixelSize, bool pBold) {
    const bool bold = pWhich == 0 && pBold;
    const auto key = std::make_tuple(pWhich, pPixelSize, bold);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    const std::string& path = pWhich == 1 ? mFallbackPath : (bold ? mBoldPath : mMainPath);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pPixelSize);
    if (!f && !path.empty()) eng::Log::Warning("Cannot open the font " + path + ": " + TTF_GetError());
    if (f && pWhich == 1 && pBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);  // the fallback has no bold face
    // A failed opening is stored as null too, so the file is not tried again and the warning is
    // not repeated for every text.
    mFonts[key] = f;
    return f;
}

// Adds up the widths of the runs, each measured in the font that will draw it. Gives 0 when the
// main font cannot be opened.
int FontSet::LineWidth(const std::string& pUtf8, int pPixelSize, bool pBold) {
    TTF_Font* main = Font(0, pPixelSize, pBold);
    TTF_Font* fallback = HasFallback() ? Font(1, pPixelSize, pBold) : nullptr;
    if (!main) return 0;
    int total = 0;
    for (const TextRun& r : SplitRuns(
             pUtf8, [&](char32_t c) { return TTF_GlyphIsProvided32(main, c) != 0; },
             [&](char32_t c) { return fallback && TTF_GlyphIsProvided32(fallback, c) != 0; })) {
        int w = 0, h = 0;
        TTF_SizeUTF8(r.Font == 1 ? fallback : main, r.Utf8.c_str(), &w, &h);
        total += w;
    }
    return total;
}

// Wraps greedily: each line takes as much as fits up to a permitted break. A width of zero or less
// means no wrapping.
std::vector<std::string> FontSet::Lines(const std::string& pLine, int pPixelSize, bool pBold, int pMaxWidth) {
    if (pMaxWidth <= 0 || LineWidth(pLine, pPixelSize, pBold) <= pMaxWidth) return {pLine};
    const std::vector<char32_t> cps = DecodeUtf8(pLine);
    const std::vector<bool> breakAfter = LineBreakOpportunities(cps);
    std::vector<std::string> lines;
    size_t lineStart = 0, lastBreak = 0;
    for (size_t i = 1; i <= cps.size(); ++i) {
        if (!breakAfter[i - 1]) continue;
        // Cuts at the previous break once the text up to this one is too wide. With six equal
        // glyphs, room for four and breaks after 2, 4 and 6, the text is too wide at 6 and is cut
        // at 4. A piece without an earlier break stays whole, even if it is too wide.
        if (LineWidth(EncodeUtf8(cps, lineStart, i), pPixelSize, pBold) > pMaxWidth && lastBreak > lineStart) {
            lines.push_back(EncodeUtf8(cps, lineStart, lastBreak));
            lineStart = lastBreak;
            while (lineStart < cps.size() && cps[lineStart] == U' ') ++lineStart;
        }
        lastBreak = i;
    }
    if (lineStart < cps.size()) lines.push_back(EncodeUtf8(cps, lineStart, cps.size()));
    // Trailing spaces would count in the line's width and push centred or right-aligned text to
    // the left.
    for (std::string& l : lines)
        while (!l.empty() && l.back() == ' ') l.pop_back();
    return lines;
}

TextBitmap FontSet::Render(const std::string& pUtf8, int pPixelSize, bool pBold, int pMaxWidth, TextAlign pAlign) {
    TextBitmap out;
    // On failure the bitmap comes back as constructed, without any pixels assigned.
    if (!Open() || pPixelSize <= 0) return out;
    TTF_Font* main = Font(0, pPixelSize, pBold);
    TTF_Font* fallback = HasFallback() ? Font(1, pPixelSize, pBold) : nullptr;
    if (!main) return out;

    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        const size_t nl = pUtf8.find('\n', from);
        const std::string line = pUtf8.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        // An empty line comes back from Lines as one empty string, so blank lines keep their
        // height.
        for (std::string& w : Lines(line, pPixelSize, pBold, pMaxWidth)) lines.push_back(std::move(w));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }

    // One line height for every line, from the taller of the two fonts, so mixed lines stay aligned.
    int ascent = TTF_FontAscent(main), descent = -TTF_FontDescent(main);
    if (fallback) {
        ascent = std::max(ascent, TTF_FontAscent(fallback));
        // SDL_ttf gives the descent as a negative number, hence the minus sign before comparing
        // and adding.
        descent = std::max(descent, -TTF_FontDescent(fallback));
    }
    const int lineHeight = ascent + descent;

    struct Piece {
        SDL_Surface* Surface;
        int X, Y;
        size_t Line;
    };
    // Runs are drawn first and placed later, because alignment needs the width of the widest line.
    std::vector<Piece> pieces;
    std::vector<int> widths;
    int width = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        int x = 0;
        for (const TextRun& r : SplitRuns(
                 lines[li], [&](char32_t c) { return TTF_GlyphIsProvided32(main, c) != 0; },
                 [&](char32_t c) { return fallback && TTF_GlyphIsProvided32(fallback, c) != 0; })) {
            TTF_Font* f = r.Font == 1 ? fallback : main;
            if (r.Utf8.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.Utf8.c_str(), SDL_Color{255, 255, 255, 255});
            // A run that cannot be drawn is skipped and takes up no width.
            if (!s) continue;
            // Each run sits on the line's common baseline.
            const int y = static_cast<int>(li) * lineHeight + ascent - TTF_FontAscent(f);
            pieces.push_back({s, x, y, li});
            x += s->w;
        }
        widths.push_back(x);
        width = std::max(width, x);
    }
    // At least one pixel each way, so even an empty text gives a bitmap with a valid size.
    out.Width = std::max(width, 1);
    out.Height = std::max(lineHeight * static_cast<int>(lines.size()), 1);
    out.Alpha.assign(static_cast<size_t>(out.Width) * out.Height, 0);
    for (const Piece& p : pieces) {
        // The room left beside this line. In a bitmap 100 wide a line of 60 has 40 to spare, so it
        // moves 20 when centred and 40 when right-aligned.
        const int slack = out.Width - widths[p.Line];
        const int shift = pAlign == TextAlign::Centre ? slack / 2 : pAlign == TextAlign::Right ? slack : 0;
        SDL_Surface* s = p.Surface;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int ty = p.Y + y;
            if (ty < 0 || ty >= out.Height) continue;
            // The pitch is in bytes and may include padding, so the row is found before the
            // pointer is cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                     static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int tx = p.X + shift + x;
                if (tx < 0 || tx >= out.Width) continue;
                std::uint8_t& dst = out.Alpha[static_cast<size_t>(ty) * out.Width + tx];
                // The text is drawn in white, so only the alpha in the top byte matters. Taking
                // the larger value keeps a glyph's edge where the box of a neighbouring run
                // overlaps it.
                dst = std::max(dst, static_cast<std::uint8_t>(row[x] >> 24));
            }
        }
        SDL_UnlockSurface(s);
        // Each piece owns its surface, which is released as soon as it has been copied.
        SDL_FreeSurface(s);
    }
    return out;
}

}  // namespace render
