#include "engine/Termination.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnTerminationSignal(int signal) {
    if (gSignal != 0) {
        // Asked twice: the clean stop is not getting there, stop now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignal = signal;
}

}  // namespace

void InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TerminationSignal() { return gSignal; }

void ClearTerminationSignal() { gSignal = 0; }

}  // namespace engine
