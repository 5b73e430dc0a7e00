#include "engine/audio/AlsaMessageRoute.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

#ifdef REELPLAY_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#endif

namespace engine {

namespace {

// The library's handler is one process-wide function pointer with no user data, so the logs it
// writes to are process-wide too. Messages may come from SDL's audio thread.
struct Routes {
    std::mutex mutex;
    std::vector<Log*> logs;
};

Routes& LiveRoutes() {
    static Routes routes;
    return routes;
}

#ifdef REELPLAY_HAVE_ALSA
using SetLocalHandler = snd_local_error_handler_t (*)(snd_local_error_handler_t);

// The library's header declares snd_lib_error_set_local without C linkage, so C++ cannot call it by
// name; it is looked up in the library already loaded.
SetLocalHandler FindSetLocalHandler() {
    return reinterpret_cast<SetLocalHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_local"));
}

// Written as the library writes it: "ALSA lib FILE:LINE:(FUNCTION) MESSAGE[: REASON]".
void Route(const char* file, int line, const char* function, int error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Where the library quiets its own probing for a while (a thread-local handler, as its default
    // handler honours), that handler keeps the message.
    static const SetLocalHandler setLocal = FindSetLocalHandler();
    if (const snd_local_error_handler_t local = setLocal != nullptr ? setLocal(nullptr) : nullptr) {
        setLocal(local);
        local(file, line, function, error, format, args);
        va_end(args);
        return;
    }
    std::array<char, 1024> text{};
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    std::string message = std::string("ALSA lib ") + (file != nullptr ? file : "?") + ":" +
                          std::to_string(line) + ":(" + (function != nullptr ? function : "?") + ") " +
                          text.data();
    if (error != 0) message += std::string(": ") + snd_strerror(error);
    Routes& routes = LiveRoutes();
    const std::lock_guard lock(routes.mutex);
    if (!routes.logs.empty()) routes.logs.back()->Debug(message);
}
#endif

}  // namespace

AlsaMessageRoute::AlsaMessageRoute(Log& log) : _log(log) {
    Routes& routes = LiveRoutes();
    const std::lock_guard lock(routes.mutex);
    routes.logs.push_back(&_log);
#ifdef REELPLAY_HAVE_ALSA
    if (routes.logs.size() == 1) snd_lib_error_set_handler(&Route);
#endif
}

AlsaMessageRoute::~AlsaMessageRoute() {
    Routes& routes = LiveRoutes();
    const std::lock_guard lock(routes.mutex);
    // Routes may end in any order: this one's log is taken out wherever it stands.
    const auto mine = std::find(routes.logs.rbegin(), routes.logs.rend(), &_log);
    if (mine != routes.logs.rend()) routes.logs.erase(std::next(mine).base());
#ifdef REELPLAY_HAVE_ALSA
    if (routes.logs.empty()) snd_lib_error_set_handler(nullptr);
#endif
}

bool AlsaMessageRoute::Available() {
#ifdef REELPLAY_HAVE_ALSA
    return true;
#else
    return false;
#endif
}

}  // namespace engine
