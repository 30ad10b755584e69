/*
 * Device is driven through its static settings, and the tests watch what comes out: the language,
 * the reachability, the addresses it records, and what a launched opener receives. An address
 * first has to pass the scheme and character checks. Headless mode then decides whether it goes
 * any further, to a link opener if one is set or else to xdg-open. Settings and environment
 * variables belong to the whole process, so each change has to be undone before the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "support/EngineTest.h"

using eng::Device;
using eng::SystemLanguage;

// Puts Device's process-wide settings back after each test, so that a language, scheme or opener
// set by one cannot leak into the next. Environment variables are not covered: a test that changes
// one restores it itself.
class DeviceTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        Device::SetLanguageCode("");
        Device::SetOffline(false);
        Device::SetHeadless(true);
        Device::ClearDeepLinkSchemes();
        Device::ClearOpenedUrls();
        Device::SetLinkOpener(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(DeviceTest, LanguageCodesMapToSystemLanguages) {
    // The script or region after the language settles which Chinese is meant, with either
    // separator: zh_TW and zh-HK are traditional, zh_CN is simplified, and a bare zh stays plain
    // Chinese. An encoding such as .UTF-8 changes nothing.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh", SystemLanguage::Chinese},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional},
        {"en", SystemLanguage::English},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"ja", SystemLanguage::Japanese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"fr-CA", SystemLanguage::French},
        {"xx", SystemLanguage::Unknown},
    };
    for (const auto& [code, language] : cases) EXPECT_EQ(Device::LanguageFromCode(code), language) << code;
    EXPECT_STREQ(Device::LanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

TEST_F(DeviceTest, GivenLanguageWinsOverTheEnvironment) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. After this the
    // pointer only tells whether the variable was set at all, so an unset one is unset again and
    // not left empty.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Japanese);
    Device::SetLanguageCode("zh-Hant");
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(DeviceTest, OfflineMeansNotReachable) {
    EXPECT_EQ(Device::InternetReachability(), eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetOffline(true);
    EXPECT_EQ(Device::InternetReachability(), eng::NetworkReachability::NotReachable);
    Device::SetTargetFrameRate(60);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
}

TEST_F(DeviceTest, OnlyWebAndConfiguredDeepLinkAddressesAreOpened) {
    Device::AddDeepLinkScheme("itms-apps://");
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"", false},
    };
    for (const auto& [url, opened] : cases) {
        // Each address starts with an empty log, or the warning from an earlier refusal would
        // count for this one.
        eng::Log::ClearCaptured();
        EXPECT_EQ(Device::OpenURL(url), opened) << url;
        EXPECT_EQ(eng::Log::CapturedContains(eng::LogLevel::Warning, "OpenURL refused"), !opened) << url;
    }
    // The two web addresses and the configured scheme make three; a refused address leaves no
    // record.
    EXPECT_EQ(Device::OpenedUrls().size(), 3u);
}

// Not headless, the address reaches xdg-open as one argument with no shell in between.
TEST_F(DeviceTest, OpenerGetsTheAddressAsOneArgument) {
    const std::string dir = TempDir();
    const std::string out = dir + "/args.txt";
    {
        // The inner block closes the stream, so the script is complete on disk before it is run.
        std::ofstream script(dir + "/xdg-open");
        // Written beside and renamed: the file appears only once it is whole, never half-written
        // while the test reads it (a loaded machine showed it empty).
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".part' && mv '" << out << ".part' '" << out
               << "'\n";
    }
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's directory comes first so that its xdg-open is found before an installed one. The
    // old path stays behind it because the script needs mv.
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    Device::SetHeadless(false);
    // In a shell this would run touch and leave a file named pwned. It has no space, since an
    // address with one is refused before it reaches the opener; only a shell would turn ${IFS}
    // into a blank.
    const std::string url = "https://example.org/?q=$(touch${IFS}" + dir + "/pwned);x=`id`&y='1'";
    EXPECT_TRUE(Device::OpenURL(url));
    // The opener runs on its own: a loaded machine may start it seconds later.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", path.c_str(), 1);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The script prints its argument count and then the first argument. If it never ran, the text
    // is empty and the comparison fails here.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
}

// A platform's own opener (a browser tab) takes the accepted addresses instead of xdg-open, and
// never a refused one; headless it is not asked at all.
std::vector<std::string> gOpenedByLinkOpener;

TEST_F(DeviceTest, LinkOpenerTakesOnlyAcceptedAddressesOutsideHeadless) {
    // The list is global and outlives the test, so a repeated run would otherwise begin with old
    // entries.
    gOpenedByLinkOpener.clear();
    Device::SetLinkOpener([](const std::string& pUrl) { gOpenedByLinkOpener.push_back(pUrl); });
    EXPECT_TRUE(Device::OpenURL("https://example.org/headless"));
    Device::SetHeadless(false);
    EXPECT_FALSE(Device::OpenURL("https://example.org/a b"));
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(Device::OpenURL("https://example.org/shown"));
    // One entry exactly: the headless address was accepted but not handed over, and both refused
    // ones were held back.
    EXPECT_EQ(gOpenedByLinkOpener, std::vector<std::string>{"https://example.org/shown"});
}
