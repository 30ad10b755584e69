#pragma once
#include "AppOptions.h"

// Brings the engine up from the options (log, seed, clock, device, assets, preferences) and
// registers the game's content; false with a message when it cannot.
bool StartEngine(const AppOptions& pOptions);
void StopEngine();
