/*
 * Blocks running frames until one returns false, then finishes.
 */
#include "FrameLoop.h"

int FrameLoop::Run(std::function<bool()> pFrame, std::function<int()> pFinish) {
    while (pFrame()) {
    }
    return pFinish();
}

// The loop adds no wait, so WindowRunner::Pace sleeps.
bool FrameLoop::PacesFrames() { return true; }
