#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/Link.h"

namespace game {

// The target of an authored reference; a missing one throws std::runtime_error naming the object and
// the field, so a broken scene says what to fix.
template <typename T>
T& AuthoredLink(const engine::Link<T>& link, const engine::Component& owner, std::string_view field) {
    if (T* target = link.Get()) return *target;
    throw std::runtime_error("'" + owner.gameObject().Name() + "' has no " + std::string(field));
}

}  // namespace game
