#include "platform/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>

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

// Events kept in memory while they cannot be numbered or written; beyond this the oldest go.
constexpr size_t MAX_WAITING = 10000;

std::vector<AnalyticsRecord> sRecords;
std::deque<AnalyticsRecord> sUnnumbered;  // waiting for a number the store has reserved
std::deque<std::string> sUnwritten;       // numbered lines waiting for the file
std::int64_t sDropped = 0;                // waiting events dropped beyond MAX_WAITING, not yet said
int sFd = -1;
std::string sPath;
bool sOpenTried = false;
bool sFailing = false;  // the last write failed (said once until one works again)
std::string sDirectory;  // the data folder the file was opened for

std::string Shown() { return eng::PrintableText(sPath, 512); }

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
    // Invalid UTF-8 in a name or parameter is replaced by the Unicode replacement character; the
    // default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OpenForDataDirectory() {
    const std::string& dir = eng::Device::StateDirectory();
    if (sOpenTried && dir != sDirectory) AnalyticsLog::Reset();
    if (sOpenTried) return;
    sOpenTried = true;
    sDirectory = dir;
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    sPath = (std::filesystem::path(dir) / "analytics.jsonl").string();
    std::string why;
    if (eng::OutputFile::Prepare(sPath, why)) {
        sFd = ::open(sPath.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (sFd < 0) why = std::string("cannot be written (") + std::strerror(errno) + ")";
    }
    if (sFd < 0) eng::Log::Warning("[AnalyticsLog] cannot write " + Shown() + (why.empty() ? "" : ": " + why));
}

// One line in one write; a write cut short (a full disk) is taken back whole, so the file never
// holds a torn line.
bool WriteLine(const std::string& pLine) {
    const std::string text = pLine + '\n';
    struct stat st {};
    const off_t before = ::fstat(sFd, &st) == 0 ? st.st_size : -1;
    const ssize_t wrote = ::write(sFd, text.data(), text.size());
    if (wrote == static_cast<ssize_t>(text.size())) return true;
    const int err = wrote < 0 ? errno : ENOSPC;
    if (wrote > 0 && before >= 0 && ::ftruncate(sFd, before) != 0) {
        // Still torn: the next line at least starts on a line of its own.
        if (::write(sFd, "\n", 1) != 1) {}
    }
    if (!sFailing)
        eng::Log::Error("[AnalyticsLog] events are not being written to " + Shown() + " (" + std::strerror(err) +
                        "); they wait in memory and every later event tries again");
    sFailing = true;
    return false;
}

void Keep(std::deque<std::string>& pLines, std::string pLine) {
    pLines.push_back(std::move(pLine));
    if (pLines.size() + sUnnumbered.size() > MAX_WAITING) {
        pLines.pop_front();
        ++sDropped;
    }
}

// Numbers what waits for a number, in order, then writes what waits for the file.
void Drain() {
    while (!sUnnumbered.empty()) {
        AnalyticsRecord& record = sUnnumbered.front();
        record.Seq = AnalyticsIdentity::NextSeq();
        if (record.Seq == 0) break;
        record.InstallId = AnalyticsIdentity::InstallId();
        record.SessionId = AnalyticsIdentity::SessionId();
        record.Line = ToLine(record);
        NetworkServices::Enqueue(record.Line);
        if (sFd >= 0) Keep(sUnwritten, record.Line);
        sRecords.push_back(std::move(record));
        sUnnumbered.pop_front();
    }
    if (sFd < 0) return;
    const size_t waited = sUnwritten.size();
    while (!sUnwritten.empty() && WriteLine(sUnwritten.front())) sUnwritten.pop_front();
    if (sFailing && sUnwritten.empty()) {
        eng::Log::Info("[AnalyticsLog] " + Shown() + " is written again (" + std::to_string(waited) +
                       " waiting events written)");
        sFailing = false;
    }
    if (sDropped > 0 && sUnwritten.empty()) {
        eng::Log::Warning("[AnalyticsLog] " + std::to_string(sDropped) +
                          " events could not be kept while the file could not be written; they are lost");
        sDropped = 0;
    }
}

}  // namespace

void AnalyticsLog::Append(const std::string& pService, const std::string& pName, const EventParams& pParams) {
    // A new data folder is another installation: its identity is read before the record is made.
    OpenForDataDirectory();
    AnalyticsRecord record;
    record.T = eng::Time::GameTime();
    record.Ts = UtcTimestamp::Now();
    record.Service = pService;
    record.Name = pName;
    record.Params = pParams;
    sUnnumbered.push_back(std::move(record));
    if (sUnnumbered.size() + sUnwritten.size() > MAX_WAITING) {
        sUnnumbered.pop_front();
        ++sDropped;
    }
    Drain();
}

const std::vector<AnalyticsRecord>& AnalyticsLog::Records() { return sRecords; }

void AnalyticsLog::Close() {
    if (!sOpenTried) return;
    Drain();
    const size_t lost = sUnnumbered.size() + sUnwritten.size() + static_cast<size_t>(sDropped);
    if (lost > 0)
        eng::Log::Warning("[AnalyticsLog] " + std::to_string(lost) + " events could not be " +
                          (sUnnumbered.empty() ? "written to " + Shown() : "numbered and written") + "; they are lost");
    sUnnumbered.clear();
    sUnwritten.clear();
    sDropped = 0;
    if (sFd >= 0) ::close(sFd);
    sFd = -1;
    sOpenTried = false;
    sFailing = false;
    sPath.clear();
    sDirectory.clear();
}

void AnalyticsLog::Reset() {
    sRecords.clear();
    sUnnumbered.clear();
    sUnwritten.clear();
    sDropped = 0;
    Close();
    AnalyticsIdentity::Reset();
}

std::string AnalyticsLog::FilePath() { return sPath; }

}  // namespace platform
