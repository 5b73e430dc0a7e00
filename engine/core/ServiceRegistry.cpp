/*
 * Throws the registry's errors out of line, so the header's templates need not include the log
 * header for readable type names.
 */
#include "engine/core/ServiceRegistry.h"

#include <stdexcept>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void ServiceRegistry::ThrowTaken(const std::type_info& type) {
    throw std::logic_error("the engine already has a service of type " + DemangledName(type));
}

void ServiceRegistry::ThrowMissing(const std::type_info& type) {
    throw std::logic_error("the engine has no service of type " + DemangledName(type));
}

}  // namespace engine
