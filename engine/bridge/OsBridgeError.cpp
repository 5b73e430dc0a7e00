/*
 * Hands the finished message unchanged to std::runtime_error, whose what() returns it.
 */
#include "engine/bridge/OsBridgeError.h"

namespace engine {

OsBridgeError::OsBridgeError(const std::string& message) : std::runtime_error(message) {}

}  // namespace engine
