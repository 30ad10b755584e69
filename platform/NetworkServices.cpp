/*
 * Ties the worker's life to the engine loop: Start creates it and registers sPump, whose
 * end-of-frame hook calls Pump to bring log lines and configuration news out and take reachability
 * in, and Stop undoes both. The statics have no lock, so these calls belong on the game's thread.
 */
#include "platform/NetworkServices.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "platform/NetworkWorker.h"
#include "platform/RemoteConfigSource.h"
#include "platform/Settings.h"

namespace platform {

namespace {

std::unique_ptr<NetworkWorker> sWorker;
bool sSendsEvents = false;
NetworkStats sLastStats;  // of the worker stopped last

class PumpSystem : public eng::EngineSystem {
public:
    void AfterLateUpdate() override { NetworkServices::Pump(); }
};
PumpSystem sPump;

bool IsOffline() { return eng::Device::InternetReachability() == eng::NetworkReachability::NotReachable; }

}  // namespace

NetworkOptions NetworkServices::OptionsFromSettings() {
    const Settings& settings = Settings::Get();
    NetworkOptions options;
    options.DataDirectory = eng::Device::DataDirectory();
    options.AnalyticsEndpoint = settings.AnalyticsEndpoint;
    options.AnalyticsToken = settings.AnalyticsToken;
    options.RemoteConfigUrl = settings.RemoteConfigUrl;
    options.Offline = IsOffline();
    return options;
}

void NetworkServices::Start(const NetworkOptions& pOptions) {
    // The old worker is joined before a new one exists. Its counts are then cleared, so Stats
    // reads zero if these options start nothing.
    Stop();
    sLastStats = {};
    if (pOptions.DataDirectory.empty() || (pOptions.AnalyticsEndpoint.empty() && pOptions.RemoteConfigUrl.empty()))
        return;
    sSendsEvents = !pOptions.AnalyticsEndpoint.empty();
    sWorker = std::make_unique<NetworkWorker>(pOptions);
    eng::Runtime::AddSystem(&sPump);
}

void NetworkServices::Stop() {
    if (!sWorker) return;
    eng::Runtime::RemoveSystem(&sPump);
    sWorker->Stop();
    // Read after the join in Stop, so the counts and log lines are final; reset would discard
    // them.
    sLastStats = sWorker->Stats();
    for (const eng::LogLine& line : sWorker->TakeLogLines()) eng::Log::Write(line.Level, line.Text);
    sWorker.reset();
    sSendsEvents = false;
}

bool NetworkServices::IsRunning() { return sWorker != nullptr; }

void NetworkServices::Enqueue(const std::string& pRecord) {
    // With only a configuration address the worker runs but records are dropped here, since
    // nothing would ever send them.
    if (sWorker && sSendsEvents) sWorker->Enqueue(pRecord);
}

void NetworkServices::Pump() {
    if (!sWorker) return;
    for (const eng::LogLine& line : sWorker->TakeLogLines()) eng::Log::Write(line.Level, line.Text);
    if (sWorker->TakeConfigChanged()) {
        eng::Log::Info("[RemoteConfig] a new configuration was fetched; its values are live from the next frame");
        // Runs after the frame's late updates, so values do not change halfway through a frame.
        RemoteConfigSource::LoadFromDirectory(eng::Device::DataDirectory());
    }
    sWorker->SetOffline(IsOffline());
}

NetworkStats NetworkServices::Stats() { return sWorker ? sWorker->Stats() : sLastStats; }

}  // namespace platform
