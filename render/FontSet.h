#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace render {

enum class TextAlign { Left, Centre, Right };

// A rendered text: one byte of coverage per pixel, white text to be tinted when drawn.
struct TextBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Alpha;
};

// The game's fonts: DejaVu Sans for Latin text and a CJK fallback found on the system. SDL_ttf has
// no fallback of its own, so a text is split into runs by which font has the glyphs, and the runs
// are joined on one baseline.
class FontSet {
public:
    FontSet() = default;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    ~FontSet();

    // Finds the fonts; false when not even the main font is there. A missing CJK font is a warning.
    bool Open();
    bool HasFallback() const { return !mFallbackPath.empty(); }
    const std::string& MainPath() const { return mMainPath; }
    const std::string& FallbackPath() const { return mFallbackPath; }

    // Lines split at '\n' and, when pMaxWidth > 0, wrapped at spaces (anywhere in CJK text).
    TextBitmap Render(const std::string& pUtf8, int pPixelSize, bool pBold, int pMaxWidth, TextAlign pAlign);

    // Where the fonts are looked for; the first file that exists wins.
    static std::vector<std::string> MainCandidates(bool pBold);
    static std::vector<std::string> FallbackCandidates();

private:
    TTF_Font* Font(int pWhich, int pPixelSize, bool pBold);
    int LineWidth(const std::string& pUtf8, int pPixelSize, bool pBold);
    std::vector<std::string> Wrap(const std::string& pLine, int pPixelSize, bool pBold, int pMaxWidth);

    bool mOpened = false;
    bool mOwnsTtf = false;
    std::string mMainPath, mBoldPath, mFallbackPath;
    std::map<std::tuple<int, int, bool>, TTF_Font*> mFonts;
};

}  // namespace render
