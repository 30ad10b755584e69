#include "render/FontSet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "render/TextRuns.h"

namespace render {
namespace {

bool Exists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string FirstExisting(const std::vector<std::string>& pPaths) {
    for (const std::string& p : pPaths)
        if (Exists(p)) return p;
    return {};
}

// A wider look through the system's font folders for a CJK face by its usual file names.
std::string SearchFallback() {
    static const char* kNames[] = {"DroidSansFallback", "NotoSansCJK", "NotoSansSC", "NotoSansJP", "wqy-microhei",
                                   "wqy-zenhei", "uming", "ukai", "SourceHanSans"};
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            for (const char* n : kNames)
                if (name.find(n) != std::string::npos) return it->path().string();
        }
    }
    return {};
}

}  // namespace

std::vector<std::string> FontSet::MainCandidates(bool pBold) {
    if (pBold)
        return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
}

std::vector<std::string> FontSet::FallbackCandidates() {
    std::vector<std::string> c;
    if (const char* env = std::getenv("GRIDLEGION_CJK_FONT")) c.emplace_back(env);
    c.insert(c.end(), {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                       "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf",
                       "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                       "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
    return c;
}

FontSet::~FontSet() {
    for (auto& [key, f] : mFonts)
        if (f) TTF_CloseFont(f);
    mFonts.clear();
    if (mOwnsTtf) TTF_Quit();
}

bool FontSet::Open() {
    if (mOpened) return true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            eng::Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
            return false;
        }
        mOwnsTtf = true;
    }
    mMainPath = FirstExisting(MainCandidates(false));
    mBoldPath = FirstExisting(MainCandidates(true));
    if (mBoldPath.empty()) mBoldPath = mMainPath;
    if (mMainPath.empty()) mMainPath = mBoldPath;
    if (mMainPath.empty()) {
        eng::Log::Error("No DejaVu Sans font found: install fonts-dejavu-core to see texts");
        return false;
    }
    mFallbackPath = FirstExisting(FallbackCandidates());
    if (mFallbackPath.empty()) mFallbackPath = SearchFallback();
    if (mFallbackPath.empty())
        eng::Log::Warning(
            "No CJK font found: Chinese and Japanese texts will show empty boxes (install fonts-droid-fallback)");
    mOpened = true;
    return true;
}

TTF_Font* FontSet::Font(int pWhich, int pPixelSize, bool pBold) {
    const bool bold = pWhich == 0 && pBold;
    const auto key = std::make_tuple(pWhich, pPixelSize, bold);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    const std::string& path = pWhich == 1 ? mFallbackPath : (bold ? mBoldPath : mMainPath);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pPixelSize);
    if (!f && !path.empty()) eng::Log::Warning("Cannot open the font " + path + ": " + TTF_GetError());
    if (f && pWhich == 1 && pBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);  // the fallback has no bold face
    mFonts[key] = f;
    return f;
}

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

std::vector<std::string> FontSet::Wrap(const std::string& pLine, int pPixelSize, bool pBold, int pMaxWidth) {
    if (pMaxWidth <= 0 || LineWidth(pLine, pPixelSize, pBold) <= pMaxWidth) return {pLine};
    // Break points: after a space, or between two wide (CJK) characters.
    const std::vector<char32_t> cps = DecodeUtf8(pLine);
    std::vector<std::string> lines;
    size_t lineStart = 0, lastBreak = 0;
    for (size_t i = 1; i <= cps.size(); ++i) {
        const bool canBreak = i == cps.size() || cps[i - 1] == U' ' || IsWideBreakable(cps[i]) ||
                              IsWideBreakable(cps[i - 1]);
        if (!canBreak) continue;
        if (LineWidth(EncodeUtf8(cps, lineStart, i), pPixelSize, pBold) > pMaxWidth && lastBreak > lineStart) {
            lines.push_back(EncodeUtf8(cps, lineStart, lastBreak));
            lineStart = lastBreak;
            while (lineStart < cps.size() && cps[lineStart] == U' ') ++lineStart;
        }
        lastBreak = i;
    }
    if (lineStart < cps.size()) lines.push_back(EncodeUtf8(cps, lineStart, cps.size()));
    for (std::string& l : lines)
        while (!l.empty() && l.back() == ' ') l.pop_back();
    return lines;
}

TextBitmap FontSet::Render(const std::string& pUtf8, int pPixelSize, bool pBold, int pMaxWidth, TextAlign pAlign) {
    TextBitmap out;
    if (!Open() || pPixelSize <= 0) return out;
    TTF_Font* main = Font(0, pPixelSize, pBold);
    TTF_Font* fallback = HasFallback() ? Font(1, pPixelSize, pBold) : nullptr;
    if (!main) return out;

    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        const size_t nl = pUtf8.find('\n', from);
        const std::string line = pUtf8.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        for (std::string& w : Wrap(line, pPixelSize, pBold, pMaxWidth)) lines.push_back(std::move(w));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }

    // One line height for every line, from the taller of the two fonts, so mixed lines stay aligned.
    int ascent = TTF_FontAscent(main), descent = -TTF_FontDescent(main);
    if (fallback) {
        ascent = std::max(ascent, TTF_FontAscent(fallback));
        descent = std::max(descent, -TTF_FontDescent(fallback));
    }
    const int lineHeight = ascent + descent;

    struct Piece {
        SDL_Surface* Surface;
        int X, Y;
        size_t Line;
    };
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
            if (!s) continue;
            // Each run sits on the line's common baseline.
            const int y = static_cast<int>(li) * lineHeight + ascent - TTF_FontAscent(f);
            pieces.push_back({s, x, y, li});
            x += s->w;
        }
        widths.push_back(x);
        width = std::max(width, x);
    }
    out.Width = std::max(width, 1);
    out.Height = std::max(lineHeight * static_cast<int>(lines.size()), 1);
    out.Alpha.assign(static_cast<size_t>(out.Width) * out.Height, 0);
    for (const Piece& p : pieces) {
        const int slack = out.Width - widths[p.Line];
        const int shift = pAlign == TextAlign::Centre ? slack / 2 : pAlign == TextAlign::Right ? slack : 0;
        SDL_Surface* s = p.Surface;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int ty = p.Y + y;
            if (ty < 0 || ty >= out.Height) continue;
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                     static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const int tx = p.X + shift + x;
                if (tx < 0 || tx >= out.Width) continue;
                std::uint8_t& dst = out.Alpha[static_cast<size_t>(ty) * out.Width + tx];
                dst = std::max(dst, static_cast<std::uint8_t>(row[x] >> 24));
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return out;
}

}  // namespace render
