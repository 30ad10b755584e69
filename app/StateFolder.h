#pragma once
#include <string>

// The game's state (replays, the event log) once lay with the saves in the data folder; it now
// has a folder of its own.
class StateFolder {
public:
    // Moves what an older version left in pDataDir to pStateDir, once: only what pStateDir does
    // not hold yet. A move that fails is reported and the files stay where they are.
    static void AdoptFrom(const std::string& pDataDir, const std::string& pStateDir);
};
