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

// The game's fonts, found through fontconfig: DejaVu Sans for Latin text and a face that has the
// Chinese glyphs as the fallback. SDL_ttf has no fallback of its own, so a text is split into runs by which font has the glyphs, and the runs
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

    static constexpr const char* MAIN_FAMILY = "DejaVu Sans";

    // Lines split at '\n' and, when pMaxWidth > 0, wrapped (see Lines).
    TextBitmap Render(const std::string& pUtf8, int pPixelSize, bool pBold, int pMaxWidth, TextAlign pAlign);
    // The lines one line of text is drawn as within pMaxWidth pixels (no limit when 0 or less): each
    // ends where Unicode's line breaking rules allow, as late as fits. A word longer than the width
    // stays whole on a line of its own.
    std::vector<std::string> Lines(const std::string& pLine, int pPixelSize, bool pBold, int pMaxWidth);

private:
    TTF_Font* Font(int pWhich, int pPixelSize, bool pBold);
    int LineWidth(const std::string& pUtf8, int pPixelSize, bool pBold);

    bool mOpened = false;
    bool mOwnsTtf = false;
    std::string mMainPath, mBoldPath, mFallbackPath;
    std::map<std::tuple<int, int, bool>, TTF_Font*> mFonts;
};

}  // namespace render
