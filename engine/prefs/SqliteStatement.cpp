/*
 * Carries one prepared statement through its life: compile the SQL, bind values, step through the
 * rows, read columns, reset and run again. The constructor and the binds pass their result codes
 * to Check, while Step sorts its own into row, done or a throw. Columns may be read only after
 * Step has returned true and until the next Step or Reset. Bind before the first Step or after a
 * Reset, since SQLite refuses to bind to a running statement.
 */
#include "engine/prefs/SqliteStatement.h"

#include <sqlite3.h>

#include "engine/prefs/SqliteError.h"

namespace engine {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : _database(database), _sql(sql) {
    sqlite3_stmt* statement = nullptr;
    // The length counts the terminating null of _sql, which lets SQLite use the text without
    // copying it first.
    const int result =
        sqlite3_prepare_v2(database, _sql.c_str(), static_cast<int>(_sql.size() + 1), &statement, nullptr);
    _statement.reset(statement);
    Check(result, "prepare");
}

void SqliteStatement::Check(int result, const char* action) const {
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return;
    throw SqliteError(result,
                      std::string("cannot ") + action + " \"" + _sql + "\": " + sqlite3_errmsg(_database),
                      sqlite3_system_errno(_database));
}

void SqliteStatement::BindInt64(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(_statement.get(), index, value), "bind a value to");
}

void SqliteStatement::BindDouble(int index, double value) {
    Check(sqlite3_bind_double(_statement.get(), index, value), "bind a value to");
}

void SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the viewed text need not
    // outlive it.
    Check(sqlite3_bind_text64(_statement.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind a value to");
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(_statement.get());
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Message and errno are taken before the reset, because a later call on the connection may
    // replace them.
    const std::string message = sqlite3_errmsg(_database);
    const int systemError = sqlite3_system_errno(_database);
    sqlite3_reset(_statement.get());
    throw SqliteError(result, "cannot run \"" + _sql + "\": " + message, systemError);
}

void SqliteStatement::Reset() noexcept {
    sqlite3_reset(_statement.get());
    // sqlite3_reset alone keeps the bound values, and a parameter not bound again would silently
    // reuse its old one.
    sqlite3_clear_bindings(_statement.get());
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    Reset();
}

int SqliteStatement::ColumnType(int column) const {
    // Ask for the type before reading the column in another form: after SQLite has converted a
    // value, its reported type is undefined.
    return sqlite3_column_type(_statement.get(), column);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(_statement.get(), column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(_statement.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // The text is fetched before its length, since fetching may convert the value to UTF-8 and the
    // count must be that of the converted bytes. Building the string from the count keeps embedded
    // nulls.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement.get(), column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement.get(), column)));
}

int SqliteStatement::ColumnBytes(int column) const {
    return sqlite3_column_bytes(_statement.get(), column);
}

}  // namespace engine
