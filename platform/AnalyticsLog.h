#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using EventParams = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsRecord {
    double T = 0.0;            // game clock
    std::string Ts;            // wall clock, UTC, ISO 8601 with milliseconds
    std::string InstallId;
    std::string SessionId;
    std::int64_t Seq = 0;      // per install, rising, never reused
    std::string Service;       // "event", "game" or "attribution"
    std::string Name;
    EventParams Params;
    std::string Line;          // the record as one JSON text, as written and as sent
};

// Where the three analytics stand-ins deliver: DATA_DIR/analytics.jsonl, one JSON line per event
// {"t":GAME_SECONDS,"ts":UTC,"install_id":..,"session_id":..,"seq":N,"service":..,"name":..,
// "params":{...}}, the collector's outbox when one is set up, and a copy in memory for tests.
// An event that cannot be numbered yet (the store cannot save the sequence reserve) or written
// (a full disk) waits in memory, in order, and every later event tries again; the file never
// holds a torn line, and the first failure and the recovery are said once each.
class AnalyticsLog {
public:
    static void Append(const std::string& pService, const std::string& pName, const EventParams& pParams = {});
    static const std::vector<AnalyticsRecord>& Records();
    // Writes what waits, if it can, and closes the file; what is still waiting is lost, with one
    // warning. The next event opens DATA_DIR's file again.
    static void Close();
    // Forgets the records and closes the file; the next event opens DATA_DIR's file again.
    static void Reset();
    static std::string FilePath();
};

}  // namespace platform
