#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "render/FontLookup.h"
#include "render/FontSet.h"
#include "render/LineBreaks.h"
#include "render/TextRuns.h"

namespace {

bool IsAscii(char32_t c) { return c < 0x80; }
bool IsCjk(char32_t c) { return c >= 0x3000; }

TEST(TextRunsTest, SplitsWhereTheFontChanges) {
    struct Case {
        const char* Text;
        std::vector<render::TextRun> Runs;
    };
    const std::vector<Case> cases = {
        {"Level 5", {{0, "Level 5"}}},
        {"第5关", {{1, "第"}, {0, "5"}, {1, "关"}}},
        {"关卡 12", {{1, "关卡 "}, {0, "12"}}},  // a space stays in the run it stands in
        {"Ω", {{0, "Ω"}}},                      // nobody has it: the main font's box
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto runs = render::SplitRuns(c.Text, IsAscii, IsCjk);
        ASSERT_EQ(runs.size(), c.Runs.size()) << c.Text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Font, c.Runs[i].Font) << c.Text;
            EXPECT_EQ(runs[i].Utf8, c.Runs[i].Utf8) << c.Text;
        }
    }
}

TEST(TextRunsTest, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(render::DecodeUtf8("a\xE4\xB8"), (std::vector<char32_t>{U'a', 0xFFFD}));
    EXPECT_EQ(render::DecodeUtf8("\xFF" "b"), (std::vector<char32_t>{0xFFFD, U'b'}));
    EXPECT_EQ(render::DecodeUtf8("\xE4\xB8\xAD"), (std::vector<char32_t>{0x4E2D}));
    const std::vector<char32_t> all = {U'x', 0x4E2D, 0x1F600};
    EXPECT_EQ(render::DecodeUtf8(render::EncodeUtf8(all, 0, all.size())), all);
}

// With the system's fonts: Chinese glyphs come from the fallback, joined with the Latin run.
TEST(FontSetTest, MixedTextRendersBothScriptsOnOneLine) {
    render::FontSet fonts;
    if (!fonts.Open()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    if (!fonts.HasFallback()) GTEST_SKIP() << "no CJK font on this machine";
    const render::TextBitmap latin = fonts.Render("Level 5", 32, true, 0, render::TextAlign::Left);
    const render::TextBitmap mixed = fonts.Render("Level 5 关卡", 32, true, 0, render::TextAlign::Left);
    ASSERT_GT(latin.Width, 0);
    EXPECT_EQ(mixed.Height, latin.Height);
    EXPECT_GT(mixed.Width, latin.Width + 40);
    // Ink in the part beyond the Latin text: the CJK glyphs were drawn, not left empty.
    int ink = 0;
    for (int y = 0; y < mixed.Height; ++y)
        for (int x = latin.Width + 8; x < mixed.Width; ++x) ink += mixed.Alpha[y * mixed.Width + x] > 128;
    EXPECT_GT(ink, 60);
}

TEST(FontSetTest, LongTextWrapsIntoLinesWithinTheWidth) {
    render::FontSet fonts;
    if (!fonts.Open()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const render::TextBitmap one = fonts.Render("Tap to start", 30, false, 0, render::TextAlign::Centre);
    const render::TextBitmap wrapped =
        fonts.Render("Tap anywhere on the board to start the level", 30, false, 260, render::TextAlign::Centre);
    EXPECT_LE(wrapped.Width, 260);
    EXPECT_GE(wrapped.Height, 3 * one.Height);
    const render::TextBitmap lines = fonts.Render("a\nb", 30, false, 0, render::TextAlign::Left);
    EXPECT_EQ(lines.Height, 2 * one.Height);
}

// Each '|' marks where a line may end; the text is what is left without them.
TEST(LineBreaksTest, LinesEndWhereUnicodeAllows) {
    const char* cases[] = {
        "Tap |to |start|",
        "well-|known|",
        "Level |5!|",           // no break before closing punctuation
        "关|卡|完|成。|继|续|",  // between ideographs, but "。" stays with what it closes
        "「好」|吗？|",          // nor after an opening bracket
        "第|5|关|",
        "x|",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::vector<char32_t> text;
        std::vector<bool> expected;
        for (char32_t code : render::DecodeUtf8(c)) {
            if (code == U'|') {
                ASSERT_FALSE(expected.empty());
                expected.back() = true;
                continue;
            }
            text.push_back(code);
            expected.push_back(false);
        }
        EXPECT_EQ(render::LineBreakOpportunities(text), expected);
    }
    EXPECT_TRUE(render::LineBreakOpportunities({}).empty());
}

// Wrapped at every width from narrower than two characters to wider than the text: no line
// begins with punctuation that closes a phrase, nothing is lost, and a line wider than the limit
// is one that cannot be broken.
TEST(FontSetTest, ChineseWrapsWithoutALineStartingWithClosingPunctuation) {
    render::FontSet fonts;
    if (!fonts.Open()) GTEST_SKIP() << "no font on this machine";
    if (!fonts.HasFallback()) GTEST_SKIP() << "no CJK font on this machine";
    const std::string text = "恭喜你，完成了第5关。你的军队越来越强大了！继续合并士兵，准备下一场战斗。";
    const std::u32string closing = U"。，、！？」）";
    for (int width = 30; width <= 800; width += 11) {
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = fonts.Lines(text, 28, false, width);
        std::string joined;
        for (const std::string& line : lines) {
            ASSERT_FALSE(line.empty());
            const std::vector<char32_t> codes = render::DecodeUtf8(line);
            EXPECT_EQ(closing.find(codes.front()), std::u32string::npos) << line;
            const std::vector<bool> breaks = render::LineBreakOpportunities(codes);
            const bool unbreakable = std::find(breaks.begin(), breaks.end() - 1, true) == breaks.end() - 1;
            EXPECT_TRUE(fonts.Render(line, 28, false, 0, render::TextAlign::Left).Width <= width || unbreakable)
                << line;
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
    EXPECT_EQ(fonts.Lines(text, 28, false, 5000).size(), 1u);
}

// The fonts come from fontconfig; a face is only offered for a character it really has.
TEST(FontLookupTest, FindsFacesByFamilyAndByCharacter) {
    bool exact = false;
    const std::string main = render::FontLookup::Family("DejaVu Sans", false, exact);
    if (!exact) GTEST_SKIP() << "no DejaVu Sans on this machine";
    EXPECT_TRUE(std::filesystem::is_regular_file(main)) << main;
    render::FontLookup::Family("No Such Family Anywhere", false, exact);
    EXPECT_FALSE(exact);

    EXPECT_EQ(render::FontLookup::Covering(0x10FFFD, "zh-cn"), "") << "a private-use code point nobody draws";
    const std::string cjk = render::FontLookup::Covering(U'\u4E2D', "zh-cn");
    if (cjk.empty()) GTEST_SKIP() << "no CJK font on this machine";
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    TTF_Font* face = TTF_OpenFont(cjk.c_str(), 20);
    ASSERT_NE(face, nullptr) << cjk;
    EXPECT_TRUE(TTF_GlyphIsProvided32(face, U'\u4E2D'));
    TTF_CloseFont(face);
}

}  // namespace
