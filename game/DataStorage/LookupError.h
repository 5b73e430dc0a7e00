#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A lookup in the episode model or the progress that found no match.
class LookupError : public std::runtime_error {
public:
    explicit LookupError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
