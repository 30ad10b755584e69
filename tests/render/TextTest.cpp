#include <gtest/gtest.h>

#include "render/FontSet.h"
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

}  // namespace
