/*
 * Gives each handle a single owner: moves empty the source, and destruction, assignment and Reset
 * share one release path.
 */
#include "engine/bridge/OsObject.h"

#include <utility>

#include "engine/bridge/IOsBridge.h"

namespace engine {

OsObject::OsObject(OsObject&& other) noexcept
    : _bridge(std::exchange(other._bridge, nullptr)), _handle(std::exchange(other._handle, 0)) {}

OsObject& OsObject::operator=(OsObject&& other) noexcept {
    // Without this check a self-move would release the object and leave the handle empty.
    if (this != &other) {
        Reset();
        _bridge = std::exchange(other._bridge, nullptr);
        _handle = std::exchange(other._handle, 0);
    }
    return *this;
}

OsObject::~OsObject() {
    Reset();
}

void OsObject::Reset() noexcept {
    if (_handle != 0 && _bridge) _bridge->Release(_handle);
    _bridge = nullptr;
    _handle = 0;
}

}  // namespace engine
