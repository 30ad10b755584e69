/*
 * Saves a finished session under a new name in the data folder's "replays" and then deletes the
 * oldest ones beyond KEEP. Names begin with a UTC time stamp, so sorting them as text gives their
 * age.
 */
#include "ReplayFiles.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* PREFIX = "replay-";

// replay-YYYYMMDD-HHMMSS-PID.txt in UTC: names sort as the sessions started.
std::string NewName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return std::string(PREFIX) + stamp + "-" + std::to_string(::getpid()) + ".txt";
}

}  // namespace

std::string ReplayFiles::SaveSession(const Replay& pReplay, const std::string& pDataDir, std::string& pError) {
    const fs::path folder = fs::path(pDataDir) / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        pError = "cannot make " + folder.string() + ": " + ec.message();
        return "";
    }
    const std::string path = (folder / NewName()).string();
    if (!pReplay.Save(path, pError)) return "";
    // After the save, so the new replay counts among those kept.
    Prune(folder.string(), KEEP);
    return path;
}

void ReplayFiles::Prune(const std::string& pFolder, int pKeep) {
    std::vector<fs::path> replays;
    std::error_code ec;
    // The error code makes a failed scan end the loop instead of throwing.
    for (fs::directory_iterator it(pFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Both ends of the name must match, which spares other files and unfinished .part ones.
        if (name.rfind(PREFIX, 0) == 0 && it->path().extension() == ".txt") replays.push_back(it->path());
    }
    std::sort(replays.begin(), replays.end());
    // With 5 files and pKeep 3, indexes 0 and 1 go. Adding pKeep avoids the unsigned wrap of a
    // subtraction when there are fewer files.
    for (std::size_t i = 0; i + pKeep < replays.size(); ++i) fs::remove(replays[i], ec);
}
