#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/IOsBridge.h"

namespace engine {

// The bridge on desktops, where there is no phone system to ask: it answers like one (the player
// class, its current activity, the activity's window and the window's decor view, whose system-UI
// visibility word it keeps) and records every call and release, in order, so callers can be tested.
// A call can be made to fail once, as the system would refuse it. Nothing on screen changes.
class DesktopOsBridge final : public IOsBridge {
public:
    DesktopOsBridge() = default;
    DesktopOsBridge(const DesktopOsBridge&) = delete;
    DesktopOsBridge& operator=(const DesktopOsBridge&) = delete;

    OsObject PlayerClass() override;
    OsObject GetStaticObjectField(const OsObject& type, std::string_view field) override;
    OsObject CallObjectMethod(const OsObject& target, std::string_view method) override;
    void CallVoidMethod(const OsObject& target, std::string_view method, std::int32_t argument) override;

    // The next call of `name` ("PlayerClass", a field or a method name) throws OsBridgeError with
    // `reason`; it is still recorded.
    void FailNext(std::string name, std::string reason);

    // Every call and release so far, oldest first: "PlayerClass", "GetStaticObjectField
    // player.currentActivity", "CallObjectMethod activity.getWindow", "CallObjectMethod
    // window.getDecorView", "CallVoidMethod view.setSystemUiVisibility 6407", "Release view".
    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Objects handed out and not yet released.
    std::size_t LiveObjects() const { return _live.size(); }
    // The last word set on the decor view (0 before any).
    std::int32_t SystemUiVisibility() const { return _systemUiVisibility; }

private:
    enum class Kind { Player, Activity, Window, View };
    static std::string_view KindName(Kind kind);

    void Release(OsObject::Handle handle) noexcept override;
    // Records the call and throws when it was told to fail or `target` is not a live object.
    Kind Begin(std::string call, std::string_view name, const OsObject* target,
               std::string_view argument = {});
    OsObject Make(Kind kind);
    [[noreturn]] static void Refuse(std::string_view call, std::string_view reason);

    std::map<OsObject::Handle, Kind> _live;
    OsObject::Handle _next = 1;
    std::vector<std::string> _calls;
    std::map<std::string, std::string, std::less<>> _failNext;
    std::int32_t _systemUiVisibility = 0;
};

}  // namespace engine
