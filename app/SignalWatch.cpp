/*
 * Notes the first stop signal in a file-level variable for the run to poll. The constructor
 * installs one handler for all the watched signals and the destructor puts the previous ones back;
 * the state is global because a handler receives only the signal's number.
 */
#include "app/SignalWatch.h"

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace reelplay {

namespace {

// This type can be written by a handler and read by the program without tearing; 0 means no signal
// yet.
volatile std::sig_atomic_t g_received = 0;
bool g_installed = false;
// SIGHUP is a closed terminal: the run is stopped as for SIGTERM, so its recording and store are closed.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Entry i holds what was installed for kSignals[i] before the watch.
struct sigaction g_previous[std::size(kSignals)];

std::string Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

// Any second watched signal counts, even of another kind. The raised signal is blocked while its
// own handler runs, so it takes effect on return.
extern "C" void OnSignal(int signal) {
    if (g_received != 0) {
        // Asked twice: the graceful stop is not happening, so let the default action end the process.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_received = signal;
}

}  // namespace

SignalWatch::SignalWatch() {
    if (g_installed) throw std::logic_error("only one SignalWatch may be alive at a time");
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls are restarted where the system allows it, rather than failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            // Read before the rollback, whose own calls could change errno.
            const std::string reason = std::strerror(errno);
            for (std::size_t j = 0; j < i; ++j) sigaction(kSignals[j], &g_previous[j], nullptr);
            throw std::runtime_error("cannot watch for " + Name(kSignals[i]) + ": " + reason);
        }
    }
    g_installed = true;
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

int SignalWatch::Received() const {
    return g_received;
}

std::optional<std::string> SignalWatch::Describe() const {
    const int signal = g_received;
    if (signal == 0) return std::nullopt;
    return "stopped by " + Name(signal);
}

// SIGTERM, 15, gives 143. With no signal this is 128, so callers test Received or Describe first.
int SignalWatch::ExitCode() const {
    return 128 + g_received;
}

}  // namespace reelplay
