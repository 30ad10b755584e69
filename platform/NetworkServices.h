#pragma once
#include <string>

#include "platform/NetworkOptions.h"
#include "platform/NetworkStats.h"

namespace platform {

// The game's thread's side of the network services: analytics records to the collector through the
// outbox, and the remote configuration fetched into DATA_DIR/remote_config.json. With neither
// address set nothing starts and nothing leaves the machine.
class NetworkServices {
public:
    // The addresses and the token from settings, the data folder and reachability from the device.
    static NetworkOptions OptionsFromSettings();
    // Starts the worker when an address is set (replacing a running one).
    static void Start(const NetworkOptions& pOptions);
    // Flushes within the exit budget, hands the worker's last lines to the log and ends it.
    static void Stop();
    static bool IsRunning();

    // A record for the collector (nothing when no endpoint is set).
    static void Enqueue(const std::string& pRecord);
    // Once a frame, at its end: the worker's log lines, a newly cached configuration made live for
    // the next frame, and the device's reachability.
    static void Pump();
    // The running worker's counts, or those of the one stopped last.
    static NetworkStats Stats();
};

}  // namespace platform
