#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failed SQLite call. Code() is SQLite's primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);

    int Code() const noexcept { return _code; }

private:
    int _code;
};

}  // namespace engine
