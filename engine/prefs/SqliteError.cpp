/*
 * Stores only the low byte of the result code, so the extended code 266 (SQLITE_IOERR_READ)
 * becomes 10, SQLITE_IOERR.
 */
#include "engine/prefs/SqliteError.h"

namespace engine {

SqliteError::SqliteError(int code, const std::string& message, int systemError)
    : std::runtime_error(message), _code(code & 0xFF), _systemError(systemError) {}

}  // namespace engine
