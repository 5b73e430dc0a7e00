/*
 * Plays the operating system's side of the bridge from memory. Each query passes through Begin,
 * which logs it, checks the target against the live handles and applies a planned failure, before
 * the query itself decides what to answer. Callers walk from the player class to activity, window
 * and view, since each answer is the target of the next call. Handles that go out through Make
 * come back through Release, which shares the same log and live table.
 */
#include "engine/bridge/DesktopOsBridge.h"

#include "engine/bridge/OsBridgeError.h"

namespace engine {

std::string_view DesktopOsBridge::KindName(Kind kind) {
    switch (kind) {
        case Kind::Player:
            return "player";
        case Kind::Activity:
            return "activity";
        case Kind::Window:
            return "window";
        case Kind::View:
            return "view";
    }
    return "object";
}

void DesktopOsBridge::Refuse(std::string_view call, std::string_view reason) {
    throw OsBridgeError(std::string(call) + ": " + std::string(reason));
}

// The call is logged before any throw, so refused calls show up in the log too. A dead target is
// refused first, which leaves a planned failure for that name waiting. With handle 7 already
// released, CallObjectMethod logs "CallObjectMethod on object #7".
DesktopOsBridge::Kind DesktopOsBridge::Begin(std::string call, std::string_view name, const OsObject* target,
                                             std::string_view argument) {
    Kind kind = Kind::Player;
    if (target) {
        // An empty OsObject gives 0, which is never in the table because handles start at 1.
        const auto found = _live.find(target->Get());
        if (found == _live.end()) {
            call += " on object #" + std::to_string(target->Get());
            _calls.push_back(call);
            Refuse(call, "no such object (released or never handed out)");
        }
        kind = found->second;
        call += std::string(" ") + std::string(KindName(kind)) + "." + std::string(name);
    }
    if (!argument.empty()) call += std::string(" ") + std::string(argument);
    _calls.push_back(call);
    if (const auto failing = _failNext.find(name); failing != _failNext.end()) {
        // Copied because the erase destroys the stored string.
        const std::string reason = failing->second;
        _failNext.erase(failing);
        Refuse(call, reason);
    }
    return kind;
}

// Handles count up and are not reused, so a stale one cannot match a newer object. Asking twice
// for the window gives two live objects.
OsObject DesktopOsBridge::Make(Kind kind) {
    const OsObject::Handle handle = _next++;
    _live.emplace(handle, kind);
    return Adopt(handle);
}

OsObject DesktopOsBridge::PlayerClass() {
    Begin("PlayerClass", "PlayerClass", nullptr);
    return Make(Kind::Player);
}

OsObject DesktopOsBridge::GetStaticObjectField(const OsObject& type, std::string_view field) {
    const Kind kind = Begin("GetStaticObjectField", field, &type);
    if (kind == Kind::Player && field == "currentActivity") return Make(Kind::Activity);
    Refuse("GetStaticObjectField " + std::string(field),
           "no static object field '" + std::string(field) + "' on the " + std::string(KindName(kind)));
}

OsObject DesktopOsBridge::CallObjectMethod(const OsObject& target, std::string_view method) {
    const Kind kind = Begin("CallObjectMethod", method, &target);
    if (kind == Kind::Activity && method == "getWindow") return Make(Kind::Window);
    if (kind == Kind::Window && method == "getDecorView") return Make(Kind::View);
    Refuse("CallObjectMethod " + std::string(method),
           "no object method '" + std::string(method) + "' on the " + std::string(KindName(kind)));
}

void DesktopOsBridge::CallVoidMethod(const OsObject& target, std::string_view method, std::int32_t argument) {
    const Kind kind = Begin("CallVoidMethod", method, &target, std::to_string(argument));
    if (kind == Kind::View && method == "setSystemUiVisibility") {
        _systemUiVisibility = argument;
        return;
    }
    Refuse("CallVoidMethod " + std::string(method),
           "no int method '" + std::string(method) + "' on the " + std::string(KindName(kind)));
}

// A second plan for the same name replaces the reason and still fails one call.
void DesktopOsBridge::FailNext(std::string name, std::string reason) {
    _failNext.insert_or_assign(std::move(name), std::move(reason));
}

void DesktopOsBridge::Release(OsObject::Handle handle) noexcept {
    try {
        const auto found = _live.find(handle);
        // Being noexcept, this can only log an unknown handle, not refuse it.
        if (found == _live.end()) {
            _calls.push_back("Release unknown object #" + std::to_string(handle));
            return;
        }
        _calls.push_back("Release " + std::string(KindName(found->second)));
        _live.erase(found);
    } catch (...) {
        // Out of memory while recording: the release itself has nothing to undo.
    }
}

}  // namespace engine
