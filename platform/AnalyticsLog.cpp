#include "platform/AnalyticsLog.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace platform {

namespace {

std::vector<AnalyticsRecord> sRecords;
std::ofstream sFile;
std::string sPath;
bool sOpenTried = false;
std::string sDirectory;  // the data folder the file was opened for

void WriteLine(const AnalyticsRecord& pRecord) {
    const std::string& dir = eng::Device::DataDirectory();
    if (sOpenTried && dir != sDirectory) AnalyticsLog::Reset();
    if (!sOpenTried) {
        sOpenTried = true;
        sDirectory = dir;
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        sPath = (std::filesystem::path(dir) / "analytics.jsonl").string();
        sFile.open(sPath, std::ios::app);
        if (!sFile) eng::Log::Warning("[AnalyticsLog] cannot write " + sPath);
    }
    if (!sFile) return;
    nlohmann::ordered_json line;
    line["t"] = pRecord.T;
    line["service"] = pRecord.Service;
    line["name"] = pRecord.Name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pRecord.Params) line["params"][k] = v;
    sFile << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    sFile.flush();
}

}  // namespace

void AnalyticsLog::Append(const std::string& pService, const std::string& pName, const EventParams& pParams) {
    AnalyticsRecord record{eng::Time::GameTime(), pService, pName, pParams};
    WriteLine(record);
    sRecords.push_back(std::move(record));
}

const std::vector<AnalyticsRecord>& AnalyticsLog::Records() { return sRecords; }

void AnalyticsLog::Reset() {
    sRecords.clear();
    if (sFile.is_open()) sFile.close();
    sFile.clear();
    sOpenTried = false;
    sPath.clear();
    sDirectory.clear();
}

std::string AnalyticsLog::FilePath() { return sPath; }

}  // namespace platform
