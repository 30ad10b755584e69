/*
 * Checks that each logged message becomes one line in the file and one captured entry with the
 * same text, and that switching the log off drops messages from both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "support/EngineTest.h"

namespace {

class LogTest : public testsupport::EngineTest {
protected:
    // A failed ASSERT leaves the test body early, so the shared log is closed and switched on
    // again here, or later tests could run with it silenced.
    void TearDown() override {
        eng::Log::CloseFile();
        eng::Log::SetEnabled(true);
        EngineTest::TearDown();
    }
};

TEST_F(LogTest, FileGetsOneLinePerMessageWithItsLevelLetterAndTheSwitchSilencesAll) {
    const std::string path = TempDir() + "/run.log";
    ASSERT_TRUE(eng::Log::OpenFile(path));
    eng::Log::Info("Zelko: before loadads.");
    eng::Log::Warning("军团 {not a format} 100%");
    eng::Log::SetEnabled(false);
    eng::Log::Error("hidden");
    eng::Log::SetEnabled(true);
    eng::Log::Error("[ZelkoAdManager] failed");
    // Control bytes must come out as \x and two hex digits: the newline becomes \x0A, so "E
    // forged" cannot start a line of its own.
    eng::Log::Info("two\nE forged\r\x1b[2J");
    eng::Log::CloseFile();

    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, "I Zelko: before loadads.\nW 军团 {not a format} 100%\nE [ZelkoAdManager] failed\n"
                    "I two\\x0AE forged\\x0D\\x1B[2J\n");
    // Five messages were sent and one was hidden, which leaves four, the last at index 3.
    ASSERT_EQ(eng::Log::Captured().size(), 4u);
    EXPECT_EQ(eng::Log::Captured()[1].Level, eng::LogLevel::Warning);
    EXPECT_EQ(eng::Log::Captured()[1].Text, "军团 {not a format} 100%");
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "failed"));
    EXPECT_FALSE(eng::Log::CapturedContains("hidden"));
    EXPECT_EQ(eng::Log::Captured()[3].Text, "two\\x0AE forged\\x0D\\x1B[2J") << "the same line everywhere";
    EXPECT_FALSE(eng::Log::OpenFile(TempDir())) << "a folder is no log file";
}

}  // namespace
