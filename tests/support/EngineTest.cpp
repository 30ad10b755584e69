/*
 * Gives each test a fresh engine and the means to drive it by hand. SetUp clears what an earlier
 * test left, turns log output into a capture that Warnings searches, and fixes the random seed and
 * screen size so that runs repeat; time then moves through the frames a test asks for.
 */
#include "support/EngineTest.h"

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace testsupport {

void EngineTest::SetUp() {
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Log::SetEnabled(true);
    eng::Log::SetConsoleEnabled(false);
    eng::Log::StartCapture();
    eng::Random::Seed(1);
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    // The interface is laid out for the screen: every test starts on the portrait reference.
    eng::Device::SetScreenSize(1080, 1920);
}

void EngineTest::TearDown() {
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Log::StopCapture();
}

void EngineTest::RunFrames(int pCount, float pFrame) {
    for (int i = 0; i < pCount; ++i) eng::Runtime::Frame(pFrame);
}

void EngineTest::RunSeconds(double pSeconds, float pFrame) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // Game time has to advance, or the loop does not end.
    const double end = eng::Time::GameTime() + pSeconds - 1e-6;
    while (eng::Time::GameTime() < end) eng::Runtime::Frame(pFrame);
}

std::string EngineTest::TempDir() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(GL_TEST_TMP) / info->test_suite_name() / info->name();
    // A second call in the same test empties the folder again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

int EngineTest::Warnings(std::string_view pNeedle) {
    int n = 0;
    for (const eng::LogLine& l : eng::Log::Captured())
        n += l.Level == eng::LogLevel::Warning && l.Text.find(pNeedle) != std::string::npos;
    return n;
}

}  // namespace testsupport
