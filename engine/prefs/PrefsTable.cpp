#include "engine/prefs/PrefsTable.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/prefs/SqliteError.h"
#include "engine/prefs/SqliteStatement.h"

namespace engine {
namespace {

// Rows the store's table can hold.
constexpr std::string_view Fits =
    "typeof(key) = 'text' AND type IN ('int','float','string') AND value IS NOT NULL";
// A log line lists this many duplicated keys at most.
constexpr std::size_t ListedKeys = 10;
constexpr std::size_t ListedKeyLength = 80;

struct Column {
    std::string name;
    std::int64_t primaryKeyPart;  // 0 when not in the primary key
};

std::vector<Column> Columns(const SqliteDatabase& database) {
    std::vector<Column> columns;
    auto info = database.Prepare("PRAGMA table_info(prefs)");
    while (info.Step()) columns.push_back({info.ColumnText(1), info.ColumnInt64(5)});
    return columns;
}

std::int64_t Count(const SqliteDatabase& database, const std::string& sql) {
    auto count = database.Prepare(sql);
    return count.Step() ? count.ColumnInt64(0) : 0;
}

std::string Plural(std::int64_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string Listed(std::string key) {
    if (key.size() > ListedKeyLength) key = key.substr(0, ListedKeyLength) + "...";
    return "'" + key + "'";
}

std::string FreeTableName(const SqliteDatabase& database) {
    auto taken = database.Prepare("SELECT count(*) FROM sqlite_schema WHERE name = ?");
    for (int counter = 1;; ++counter) {
        const std::string name = "prefs_before_rebuild" + (counter == 1 ? "" : "_" + std::to_string(counter));
        taken.BindText(1, name);
        const bool used = taken.Step() && taken.ColumnInt64(0) > 0;
        taken.Reset();
        if (!used) return name;
    }
}

}  // namespace

PrefsTable::Shape PrefsTable::Inspect(const SqliteDatabase& database) {
    std::set<std::string> names;
    bool keyIsPrimaryKey = false;
    int primaryKeyParts = 0;
    for (const Column& column : Columns(database)) {
        names.insert(column.name);
        if (column.primaryKeyPart > 0) ++primaryKeyParts;
        if (column.name == "key" && column.primaryKeyPart > 0) keyIsPrimaryKey = true;
    }
    if (!names.contains("key") || !names.contains("type") || !names.contains("value")) return Shape::Foreign;
    return names.size() == 3 && keyIsPrimaryKey && primaryKeyParts == 1 ? Shape::Usable : Shape::Rebuildable;
}

std::string PrefsTable::Describe(const SqliteDatabase& database) {
    std::vector<std::string> others;
    bool keyIsPrimaryKey = false;
    int primaryKeyParts = 0;
    for (const Column& column : Columns(database)) {
        if (column.name != "key" && column.name != "type" && column.name != "value")
            others.push_back(Listed(column.name));
        if (column.primaryKeyPart > 0) ++primaryKeyParts;
        if (column.name == "key" && column.primaryKeyPart > 0) keyIsPrimaryKey = true;
    }
    std::string problem;
    if (!keyIsPrimaryKey || primaryKeyParts != 1) problem = "its primary key is not the key column alone";
    if (!others.empty()) {
        if (!problem.empty()) problem += ", and ";
        problem += "it has columns besides key, type and value:";
        for (const auto& name : others) problem += " " + name;
    }
    return problem;
}

void PrefsTable::Rebuild(const SqliteDatabase& database, const std::string& file, Log& log) {
    const std::string problem = Describe(database);
    const bool onlyStoreColumns = Columns(database).size() == 3;
    const std::string backup = FreeTableName(database);
    // Rowid order is write order for a table without a primary key; a WITHOUT ROWID table has none.
    bool hasRowid = true;
    try {
        database.Prepare("SELECT rowid FROM prefs LIMIT 0");
    } catch (const SqliteError&) {
        hasRowid = false;
    }

    database.Execute("BEGIN IMMEDIATE");
    try {
        database.Execute("ALTER TABLE prefs RENAME TO \"" + backup + "\"");
        database.Execute(Schema);
        // The WHERE clause also keeps SQLite from reading ON CONFLICT as part of the SELECT.
        database.Execute("INSERT INTO prefs(key, type, value) SELECT key, type, value FROM \"" + backup +
                         "\" WHERE " + std::string(Fits) + (hasRowid ? " ORDER BY rowid" : "") +
                         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");

        const std::int64_t total = Count(database, "SELECT count(*) FROM \"" + backup + "\"");
        const std::int64_t fitting =
            Count(database, "SELECT count(*) FROM \"" + backup + "\" WHERE " + std::string(Fits));
        const std::int64_t carried = Count(database, "SELECT count(*) FROM prefs");

        std::string message = "preference file '" + file + "': table prefs could take no change, as " +
                              problem + "; rebuilt it with " + Plural(carried, "row");
        if (fitting > carried) {
            auto duplicates =
                database.Prepare("SELECT key, count(*) FROM \"" + backup + "\" WHERE " + std::string(Fits) +
                                 " GROUP BY key HAVING count(*) > 1 ORDER BY key");
            std::vector<std::string> listed;
            std::size_t keys = 0;
            while (duplicates.Step()) {
                if (++keys <= ListedKeys)
                    listed.push_back(Listed(duplicates.ColumnText(0)) + " (" +
                                     Plural(duplicates.ColumnInt64(1), "row") + ")");
            }
            message += "; " + Plural(static_cast<std::int64_t>(keys), "key") +
                       " had more than one row and kept the last written:";
            for (const auto& entry : listed) message += " " + entry;
            if (keys > listed.size()) message += " and " + std::to_string(keys - listed.size()) + " more";
        }
        if (total > fitting) {
            message += "; " + Plural(total - fitting, "row") +
                       " without a text key, a known type and a value could not go over";
        }
        if (total == carried && onlyStoreColumns) {
            database.Execute("DROP TABLE \"" + backup + "\"");
        } else {
            message += "; every row as it was is kept in table " + backup;
        }
        database.Execute("COMMIT");
        log.Warning(message);
    } catch (...) {
        if (database.InTransaction()) {
            try {
                database.Execute("ROLLBACK");
            } catch (const SqliteError&) {
                // Closing the connection rolls back as well.
            }
        }
        throw;
    }
}

}  // namespace engine
