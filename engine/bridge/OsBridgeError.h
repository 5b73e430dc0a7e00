#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A bridge call the operating system refused: the message names the call and the reason.
class OsBridgeError : public std::runtime_error {
public:
    explicit OsBridgeError(const std::string& message);
};

}  // namespace engine
