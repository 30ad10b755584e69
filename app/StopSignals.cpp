#include "StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t sCaught = 0;

void OnSignal(int pSignal) { sCaught = pSignal; }

}  // namespace

void StopSignals::Catch() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: the next one has its default effect.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Caught() { return sCaught; }
