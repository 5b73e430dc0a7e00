// engine/bridge: the engine's bridge to the operating system's application interface. IOsBridge reaches
// the system's classes, their static fields and the methods of its objects; every object it hands out
// is an OsObject, released when the handle goes. DesktopOsBridge stands in on desktops: it answers the
// calls a phone would and records them, so the callers can be tested. Depends on the standard library.

#pragma once

#include <cstdint>

namespace engine {

class IOsBridge;

// The bridge's handle of one operating-system object. Move-only; released through its bridge when
// it goes, so an object is released exactly once whichever way the caller leaves.
class OsObject {
public:
    using Handle = std::uint64_t;

    OsObject() = default;
    OsObject(const OsObject&) = delete;
    OsObject& operator=(const OsObject&) = delete;
    OsObject(OsObject&& other) noexcept;
    OsObject& operator=(OsObject&& other) noexcept;
    ~OsObject();

    // 0 for an empty handle.
    Handle Get() const { return _handle; }
    explicit operator bool() const { return _handle != 0; }
    // Releases the object now; the handle is empty afterwards.
    void Reset() noexcept;

private:
    friend class IOsBridge;
    OsObject(IOsBridge& bridge, Handle handle) : _bridge(&bridge), _handle(handle) {}

    IOsBridge* _bridge = nullptr;
    Handle _handle = 0;
};

}  // namespace engine
