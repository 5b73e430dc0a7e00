#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared statement. Values are always bound, never spliced into the SQL text.
class SqliteStatement {
public:
    // Throws SqliteError naming the SQL when it cannot be prepared.
    SqliteStatement(sqlite3* database, std::string_view sql);

    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);

    // True while a row is ready, false once the statement is done. Throws SqliteError.
    bool Step();
    // Makes the statement ready to run again and clears its bindings.
    void Reset() noexcept;
    // Steps to the end and resets, for statements that return no rows.
    void Run();

    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    int ColumnBytes(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };

    void Check(int result, const char* action) const;

    sqlite3* _database;
    std::unique_ptr<sqlite3_stmt, Finalizer> _statement;
    std::string _sql;
};

}  // namespace engine
