#include "engine/prefs/SqliteError.h"

namespace engine {

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), _code(code & 0xFF) {}

}  // namespace engine
