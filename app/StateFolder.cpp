/*
 * Moves the replays folder and the event log from the data folder to the state folder, each entry
 * on its own.
 */
#include "StateFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"

void StateFolder::AdoptFrom(const std::string& pDataDir, const std::string& pStateDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // If the state folder does not exist yet, equivalent returns false and the move goes ahead.
    if (pDataDir.empty() || fs::equivalent(pDataDir, pStateDir, ec)) return;
    for (const char* name : {"replays", "analytics.jsonl"}) {
        const fs::path from = fs::path(pDataDir) / name;
        const fs::path to = fs::path(pStateDir) / name;
        if (!fs::exists(from, ec) || fs::exists(to, ec)) continue;
        // Made only when there is something to move, since rename needs the target's parent to
        // exist. A failure here shows up as a failed rename, whose own result replaces ec.
        fs::create_directories(pStateDir, ec);
        fs::rename(from, to, ec);
        if (ec)
            eng::Log::Warning("Cannot move " + eng::PrintableText(from.string(), 512) + " to " +
                              eng::PrintableText(pStateDir, 512) + ": " + ec.message() + "; it stays where it is");
        else
            eng::Log::Info("Moved " + eng::PrintableText(from.string(), 512) + " to " +
                           eng::PrintableText(pStateDir, 512));
    }
}
