#include "StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t sCaught = 0;

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// After the first signal of any kind, the next one of any kind has its default effect.
void OnSignal(int pSignal) {
    sCaught = pSignal;
    for (const int s : STOP_SIGNALS) std::signal(s, SIG_DFL);
}

}  // namespace

void StopSignals::Catch() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : STOP_SIGNALS) sigaction(s, &action, nullptr);
}

int StopSignals::Caught() { return sCaught; }
