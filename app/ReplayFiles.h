#pragma once
#include <string>

#include "Replay.h"

// Where the sessions' replays are kept: DATA_DIR/replays/, one file per session, the newest
// KEEP of them.
class ReplayFiles {
public:
    static constexpr int KEEP = 20;

    // Saves pReplay as a new file there and drops the oldest beyond KEEP; the file's path, or
    // empty with pError set.
    static std::string SaveSession(const Replay& pReplay, const std::string& pDataDir, std::string& pError);
    // Deletes all but the newest pKeep replays in pFolder.
    static void Prune(const std::string& pFolder, int pKeep);
};
