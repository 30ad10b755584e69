#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

using EventParams = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsRecord {
    double T = 0.0;
    std::string Service;  // "event", "game" or "attribution"
    std::string Name;
    EventParams Params;
};

// Where the three analytics stand-ins deliver: DATA_DIR/analytics.jsonl, one JSON line per event
// {"t":GAME_SECONDS,"service":...,"name":...,"params":{...}}, and a copy in memory for tests.
class AnalyticsLog {
public:
    static void Append(const std::string& pService, const std::string& pName, const EventParams& pParams = {});
    static const std::vector<AnalyticsRecord>& Records();
    // Forgets the records and closes the file; the next event opens DATA_DIR's file again.
    static void Reset();
    static std::string FilePath();
};

}  // namespace platform
