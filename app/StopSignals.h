#pragma once

// SIGINT, SIGTERM and SIGHUP (the terminal closed) as a request to stop: the headless run ends
// after the frame in progress and shuts down the normal way (preferences saved, the event log
// complete, scratch folders removed) instead of dying with unsaved state. A second signal of any
// of them ends the process at once, as a shell user expects from pressing Ctrl+C twice.
class StopSignals {
public:
    static void Catch();
    // The signal that asked for the stop, or 0.
    static int Caught();
    // The exit status shells give a process ended by pSignal (130 for SIGINT, 143 for SIGTERM,
    // 129 for SIGHUP).
    static int ExitStatus(int pSignal) { return 128 + pSignal; }
};
