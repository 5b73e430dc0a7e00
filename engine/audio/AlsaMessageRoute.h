#pragma once

namespace engine {

class Log;

// While one lives, what the ALSA library would print on stderr goes to the log at debug level instead:
// on a machine without a sound card it prints several lines for every attempt to open the default
// output, ahead of the one warning that says audio is off. Routes nest: the newest one living gets the
// messages, and once none is left the library prints for itself again. Without ALSA it does nothing.
class AlsaMessageRoute {
public:
    explicit AlsaMessageRoute(Log& log);
    ~AlsaMessageRoute();
    AlsaMessageRoute(const AlsaMessageRoute&) = delete;
    AlsaMessageRoute& operator=(const AlsaMessageRoute&) = delete;

    // Whether this build has ALSA, so that routing does something.
    static bool Available();

private:
    Log& _log;
};

}  // namespace engine
