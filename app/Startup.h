#pragma once
#include "AppOptions.h"

// Brings the engine up from the options (log, seed, clock, device, assets, preferences) and
// registers the game's content. 0 when it is up; otherwise the exit status, after one line on
// stderr: 2 for bad input (an asset, the log file), 1 for a data folder that cannot be used.
int StartEngine(const AppOptions& pOptions);
// Saves what is left and shuts the engine down: 0, or 1 (after one line on stderr) when the last
// progress could not be saved.
int StopEngine();
