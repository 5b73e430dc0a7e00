#pragma once

#include <cstdint>
#include <string_view>

#include "engine/bridge/OsObject.h"

namespace engine {

// The engine's bridge to the operating system's application interface. Every call either answers or
// throws OsBridgeError naming the call and the system's reason; objects come back as OsObject handles
// that release themselves. Calls arrive on the engine's main thread.
//
// A phone implementation sits over the system's native interface: Release drops the reference it
// holds, and CallVoidMethod on a view posts the call to the activity's user-interface thread, the one
// thread on which the system applies view changes. That implementation is not part of the desktop
// build; DesktopOsBridge answers in its place.
class IOsBridge {
public:
    virtual ~IOsBridge() = default;

    // The class of the engine's player on the system side (whose static "currentActivity" is the
    // game's activity).
    virtual OsObject PlayerClass() = 0;
    // The object held by the static field `field` of the class `type`.
    virtual OsObject GetStaticObjectField(const OsObject& type, std::string_view field) = 0;
    // Calls the method `method` without arguments on `target` and returns the object it answers.
    virtual OsObject CallObjectMethod(const OsObject& target, std::string_view method) = 0;
    // Calls the method `method` on `target` with one 32-bit integer; the answer, if any, is dropped.
    virtual void CallVoidMethod(const OsObject& target, std::string_view method, std::int32_t argument) = 0;

protected:
    // Wraps a handle this bridge made; the OsObject releases it through Release.
    OsObject Adopt(OsObject::Handle handle) { return OsObject(*this, handle); }

private:
    friend class OsObject;
    // Drops the system object behind `handle`; called once per handed-out object.
    virtual void Release(OsObject::Handle handle) noexcept = 0;
};

}  // namespace engine
