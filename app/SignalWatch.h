#pragma once

#include <optional>
#include <string>

namespace reelplay {

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop, so a run ended from outside (Ctrl-C, a
// time-out, a closed terminal) ends its frame, saves and exits non-zero rather than passing or being cut
// off mid-write. Made before SDL starts, so SDL leaves these signals to it. A second signal ends the
// process at once, for a run that hangs while stopping. Signals are process-wide: one watch at a time.
class SignalWatch {
public:
    // Throws std::logic_error when another watch is alive, std::runtime_error when the handlers cannot
    // be installed.
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The first signal that came, 0 while none has.
    int Received() const;
    // "stopped by SIGTERM"; nullopt while no signal has come.
    std::optional<std::string> Describe() const;
    // What a shell reports for a process the signal ended: 128 + its number.
    int ExitCode() const;
};

}  // namespace reelplay
