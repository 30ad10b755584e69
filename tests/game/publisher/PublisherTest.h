/*
 * Fixture shared by the publisher tests. It puts the static and single-instance state of the
 * publisher and platform layers back to a known start before each test, because that state would
 * otherwise carry over within one test process. Its helpers read the two records the tests judge
 * by: the analytics log and the captured log lines.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "game/publisher/ads/ZelkoAdManager.h"
#include "game/publisher/ads/ZelkoSDKAdapter.h"
#include "game/publisher/params/QVTools.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsLog.h"
#include "platform/NativePlugin.h"
#include "platform/RemoteConfigSource.h"
#include "platform/Settings.h"
#include "support/EngineTest.h"

namespace pubtest {

// A fresh publisher layer per test: like a new process on a new installation.
class PublisherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the publisher state is handled while
        // the engine fixture is set up.
        EngineTest::SetUp();
        eng::Device::SetHeadless(true);
        // No data folder by default; a test that needs files sets its own after this SetUp.
        eng::Device::SetDataDirectory("");
        eng::Device::SetOffline(false);
        eng::Device::SetLanguageCode("en");
        eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
        platform::Settings::SetAdFillOverride(-1.0);
        platform::Settings::Reload();
        platform::AnalyticsLog::Reset();
        platform::RemoteConfigSource::Reset();
        platform::NativePlugin::GetInstance().Clear();
        game::ZelkoSDKAdapter::ResetInstance();
        game::StaticOnlineParams::RestoreBuiltInDefaults();
        // Plain static members, which keep what the previous test left in them unless they are set
        // here.
        game::ZelkoAdManager::isCurrCanShowBanner = true;
        game::QVTools::onRemoteConfigHandler = nullptr;
        eng::AudioSystem::SetPaused(false);
        // A fixed noon start keeps results independent of the day and hour of the run.
        SetNow("2026-04-10 12:00:00");
    }
    void TearDown() override {
        game::ZelkoSDKAdapter::ResetInstance();
        platform::AnalyticsLog::Reset();
        platform::RemoteConfigSource::Reset();
        EngineTest::TearDown();
    }

    // The parse result is dereferenced unchecked, so pWhen must be a date text that Parse accepts.
    static void SetNow(const std::string& pWhen) { eng::LocalClock::SetStart(*eng::DateTime::Parse(pWhen)); }

    static platform::AdNetwork& Network() { return platform::AdNetwork::Get(); }

    // Names of the recorded events of one service, in order.
    static std::vector<std::string> Events(const std::string& pService) {
        std::vector<std::string> names;
        for (const auto& r : platform::AnalyticsLog::Records())
            if (r.Service == pService) names.push_back(r.Name);
        return names;
    }
    // Counts over all services, unlike Events, which filters by one.
    static int CountEvent(const std::string& pName) {
        int n = 0;
        for (const auto& r : platform::AnalyticsLog::Records()) n += r.Name == pName;
        return n;
    }
    // Captured log lines that start with pPrefix, in order.
    static std::vector<std::string> LinesStartingWith(const std::string& pPrefix) {
        std::vector<std::string> out;
        for (const auto& l : eng::Log::Captured())
            if (l.Text.rfind(pPrefix, 0) == 0) out.push_back(l.Text);
        return out;
    }
    // Matches the whole text and returns the first position, or the largest size_t when no line
    // matches.
    static size_t IndexOfLine(const std::string& pText) {
        const auto& lines = eng::Log::Captured();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].Text == pText) return i;
        return static_cast<size_t>(-1);
    }
};

}  // namespace pubtest
