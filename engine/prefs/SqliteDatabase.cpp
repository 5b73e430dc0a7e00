/*
 * Owns one SQLite connection through a unique_ptr whose deleter closes it. A default-constructed
 * object has no handle, so Open comes before the other calls. Statements made by Prepare keep the
 * raw connection pointer and read their error texts from it, so they must not be run once the
 * connection is closed.
 */
#include "engine/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include "engine/prefs/SqliteError.h"

namespace engine {

void SqliteDatabase::Closer::operator()(sqlite3* handle) const noexcept {
    // The v2 close keeps the connection alive inside SQLite until its last statement is finalized,
    // so a SqliteStatement may be destroyed after this object.
    sqlite3_close_v2(handle);
}

SqliteDatabase SqliteDatabase::Open(const std::filesystem::path& file) {
    SqliteDatabase database;
    sqlite3* handle = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = file.string();
    if (file.empty()) {
        flags |= SQLITE_OPEN_MEMORY;
        name = ":memory:";
    }
    const int result = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    // The handle is set even when opening fails, and must be closed.
    database._handle.reset(handle);
    if (result != SQLITE_OK) {
        // The handle is null only when SQLite could not allocate the connection; the text then
        // comes from the result code alone.
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        throw SqliteError(result, "cannot open '" + name + "': " + message,
                          handle != nullptr ? sqlite3_system_errno(handle) : 0);
    }
    sqlite3_extended_result_codes(handle, 0);
    return database;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) const {
    return SqliteStatement(_handle.get(), sql);
}

void SqliteDatabase::Execute(std::string_view sql) const {
    Prepare(sql).Run();
}

void SqliteDatabase::SetBusyTimeout(std::chrono::milliseconds timeout) const {
    sqlite3_busy_timeout(_handle.get(), static_cast<int>(timeout.count()));
}

bool SqliteDatabase::InTransaction() const noexcept {
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK, so 0 means a transaction is
    // open.
    return _handle != nullptr && sqlite3_get_autocommit(_handle.get()) == 0;
}

void SqliteDatabase::SetCheckpointOnClose(bool enabled) const {
    // The SQLite option forbids the checkpoint, so the flag is inverted: enabled passes 0.
    sqlite3_db_config(_handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

}  // namespace engine
