#pragma once
#include <functional>

// Who calls the window's frames. On the desktop the program does, as fast as its pacing lets it:
// Run returns pFinish's status once pFrame has returned false. A browser calls them itself, once per
// animation frame, after the program has handed control back to the page: there Run does not
// return; once pFrame returns false, pFinish runs and its status ends the program. So pFrame and
// pFinish must not reach anything on their caller's stack, and pFinish must do all that the caller
// would have done after the call.
class FrameLoop {
public:
    static int Run(std::function<bool()> pFrame, std::function<int()> pFinish);
    // Whether the frames' pace is the program's to keep (a browser keeps its own: waiting in a
    // frame would only cost the next one).
    static bool PacesFrames();
};
