#include "platform/AnalyticsLog.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/PrintableText.h"
#include "platform/AnalyticsIdentity.h"
#include "platform/NetworkServices.h"
#include "platform/UtcTimestamp.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace platform {

namespace {

std::vector<AnalyticsRecord> sRecords;
std::ofstream sFile;
std::string sPath;
bool sOpenTried = false;
std::string sDirectory;  // the data folder the file was opened for

std::string ToLine(const AnalyticsRecord& pRecord) {
    nlohmann::ordered_json line;
    line["t"] = pRecord.T;
    line["ts"] = pRecord.Ts;
    line["install_id"] = pRecord.InstallId;
    line["session_id"] = pRecord.SessionId;
    line["seq"] = pRecord.Seq;
    line["service"] = pRecord.Service;
    line["name"] = pRecord.Name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pRecord.Params) line["params"][k] = v;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OpenForDataDirectory() {
    const std::string& dir = eng::Device::StateDirectory();
    if (sOpenTried && dir != sDirectory) AnalyticsLog::Reset();
    if (!sOpenTried) {
        sOpenTried = true;
        sDirectory = dir;
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        sPath = (std::filesystem::path(dir) / "analytics.jsonl").string();
        std::string why;
        if (eng::OutputFile::Prepare(sPath, why)) sFile.open(sPath, std::ios::app);
        if (!sFile.is_open())
            eng::Log::Warning("[AnalyticsLog] cannot write " + eng::PrintableText(sPath, 512) +
                              (why.empty() ? "" : ": " + why));
    }
}

void WriteLine(const std::string& pLine) {
    if (!sFile) return;
    sFile << pLine << '\n';
    sFile.flush();
}

}  // namespace

void AnalyticsLog::Append(const std::string& pService, const std::string& pName, const EventParams& pParams) {
    // A new data folder is another installation: its identity is read before the record is made.
    OpenForDataDirectory();
    AnalyticsRecord record;
    record.T = eng::Time::GameTime();
    record.Ts = UtcTimestamp::Now();
    record.InstallId = AnalyticsIdentity::InstallId();
    record.SessionId = AnalyticsIdentity::SessionId();
    record.Seq = AnalyticsIdentity::NextSeq();
    record.Service = pService;
    record.Name = pName;
    record.Params = pParams;
    record.Line = ToLine(record);
    WriteLine(record.Line);
    NetworkServices::Enqueue(record.Line);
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
    AnalyticsIdentity::Reset();
}

std::string AnalyticsLog::FilePath() { return sPath; }

}  // namespace platform
