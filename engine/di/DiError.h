#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown for every binding, resolution and lifetime fault of a Container.
class DiError : public std::runtime_error {
public:
    explicit DiError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
