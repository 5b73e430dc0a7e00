/*
 * Times scopes into a list held per thread, so no lock is needed and a thread takes only its own
 * entries.
 */
#include "engine/log/FrameWork.h"

#include <utility>

namespace engine {

namespace {

struct Listener {
    bool on = false;
    std::vector<FrameWork::Entry> entries;
};

Listener& ThisThread() {
    thread_local Listener listener;
    return listener;
}

}  // namespace

// The choice is fixed here: a scope already open when listening starts is not recorded.
FrameWork::FrameWork(std::string_view what, std::string_view detail) : _kept(ThisThread().on) {
    if (_kept) {
        _what = what;
        if (!detail.empty()) _what.append(" '").append(detail).append("'");
    }
    _start = std::chrono::steady_clock::now();
}

FrameWork::~FrameWork() {
    if (!_kept) return;
    Listener& listener = ThisThread();
    // Listening stopped meanwhile: nobody wants it.
    if (!listener.on) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    // Inner scopes end first, so a 2 s inner entry precedes its 5 s outer one, whose time includes
    // it.
    listener.entries.push_back({std::move(_what), seconds});
}

void FrameWork::Listen(bool on) {
    Listener& listener = ThisThread();
    listener.on = on;
    if (!on) listener.entries.clear();
}

std::vector<FrameWork::Entry> FrameWork::Take() {
    // Leaves the list empty and listening as it was.
    return std::exchange(ThisThread().entries, {});
}

}  // namespace engine
