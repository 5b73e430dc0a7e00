#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/SqliteStatement.h"

struct sqlite3;

namespace engine {

// An open SQLite connection, closed when this goes away.
class SqliteDatabase {
public:
    SqliteDatabase() = default;

    // Opens the file, creating it when missing; an empty path opens a private in-memory database.
    // Throws SqliteError naming the file.
    static SqliteDatabase Open(const std::filesystem::path& file);

    bool IsOpen() const noexcept { return _handle != nullptr; }
    SqliteStatement Prepare(std::string_view sql) const;
    // Prepares and runs a statement that returns no rows.
    void Execute(std::string_view sql) const;
    void SetBusyTimeout(std::chrono::milliseconds timeout) const;
    bool InTransaction() const noexcept;
    // Off keeps the write-ahead log out of the main file when the connection closes.
    void SetCheckpointOnClose(bool enabled) const;
    void Close() noexcept { _handle.reset(); }

private:
    struct Closer {
        void operator()(sqlite3* handle) const noexcept;
    };

    std::unique_ptr<sqlite3, Closer> _handle;
};

}  // namespace engine
