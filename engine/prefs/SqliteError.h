#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failed SQLite call. Code() is SQLite's primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...);
// SystemError() the errno of the operating-system call behind it, 0 when there was none.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message, int systemError = 0);

    int Code() const noexcept { return _code; }
    int SystemError() const noexcept { return _systemError; }

private:
    int _code;
    int _systemError;
};

}  // namespace engine
