/*
 * Tells whether the store's writes can use the prefs table and rebuilds it when they cannot. Read
 * condenses the column list into a Definition; Inspect turns that into a Shape and Describe into
 * words for the log. Rebuild works in one transaction: it renames the old table, creates a new one
 * from Schema, copies the rows that fit, and drops the old table if nothing is lost by it. It
 * selects key, type and value by name, so Inspect has to rule out a Foreign table first.
 */
#include "engine/prefs/PrefsTable.h"

#include <cctype>
#include <cstdint>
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

// What the store needs to know of how the prefs table is defined.
struct Definition {
    std::size_t columns = 0;
    bool hasStoreColumns = false;  // key, type and value
    bool keyIsPrimaryKey = false;  // key alone
    std::vector<std::string> others;
};

Definition Read(const SqliteDatabase& database) {
    Definition definition;
    int key = 0, type = 0, value = 0, primaryKeyParts = 0;
    bool keyInPrimaryKey = false;
    auto info = database.Prepare("PRAGMA table_info(prefs)");
    while (info.Step()) {
        // SQLite's column names ignore ASCII case.
        std::string name = info.ColumnText(1);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Column 5 of table_info is 0 outside the primary key and otherwise the position within
        // it.
        const bool inPrimaryKey = info.ColumnInt64(5) > 0;
        ++definition.columns;
        if (inPrimaryKey) ++primaryKeyParts;
        if (name == "key") {
            ++key;
            keyInPrimaryKey = inPrimaryKey;
        } else if (name == "type") {
            ++type;
        } else if (name == "value") {
            ++value;
        } else {
            definition.others.push_back(name);
        }
    }
    definition.hasStoreColumns = key == 1 && type == 1 && value == 1;
    // PRIMARY KEY(key, type) gives two parts and fails, as ON CONFLICT(key) needs key to be unique
    // by itself.
    definition.keyIsPrimaryKey = keyInPrimaryKey && primaryKeyParts == 1;
    return definition;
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

// Tries prefs_before_rebuild, then prefs_before_rebuild_2 and so on, so backups of earlier
// rebuilds are kept.
std::string FreeTableName(const SqliteDatabase& database) {
    auto taken = database.Prepare("SELECT count(*) FROM sqlite_schema WHERE name = ?");
    for (int counter = 1;; ++counter) {
        // Not const: it is returned, and moved out.
        std::string name = "prefs_before_rebuild";
        if (counter > 1) name.append("_").append(std::to_string(counter));
        taken.BindText(1, name);
        const bool used = taken.Step() && taken.ColumnInt64(0) > 0;
        // SQLite takes new bindings once the statement is reset.
        taken.Reset();
        if (!used) return name;
    }
}

}  // namespace

// A missing table has no columns and comes out as Foreign. Further columns call for a rebuild
// because the upserts leave them unset, which a NOT NULL column without a default would refuse.
PrefsTable::Shape PrefsTable::Inspect(const SqliteDatabase& database) {
    const Definition definition = Read(database);
    if (!definition.hasStoreColumns) return Shape::Foreign;
    return definition.keyIsPrimaryKey && definition.others.empty() ? Shape::Usable : Shape::Rebuildable;
}

std::string PrefsTable::Describe(const SqliteDatabase& database) {
    const Definition definition = Read(database);
    std::string problem;
    if (!definition.keyIsPrimaryKey) problem = "its primary key is not the key column alone";
    if (!definition.others.empty()) {
        if (!problem.empty()) problem += ", and ";
        problem += "it has columns besides key, type and value:";
        for (const auto& name : definition.others) problem += " " + Listed(name);
    }
    return problem;
}

void PrefsTable::Rebuild(const SqliteDatabase& database, const std::string& file, Log& log) {
    // Worked out before the rename, while prefs still means the old table.
    const std::string problem = Describe(database);
    const bool onlyStoreColumns = Read(database).others.empty();
    const std::string backup = FreeTableName(database);
    // Rowid order is write order for a table without a primary key; a WITHOUT ROWID table has none.
    bool hasRowid = true;
    try {
        // Compiling is enough to find out: SQLite rejects the name rowid on such a table.
        database.Prepare("SELECT rowid FROM prefs LIMIT 0");
    } catch (const SqliteError&) {
        hasRowid = false;
    }

    // Outside the try, since a BEGIN that fails leaves nothing to roll back.
    database.Execute("BEGIN IMMEDIATE");
    try {
        database.Execute("ALTER TABLE prefs RENAME TO \"" + backup + "\"");
        database.Execute(Schema);
        // The WHERE clause also keeps SQLite from reading ON CONFLICT as part of the SELECT.
        database.Execute("INSERT INTO prefs(key, type, value) SELECT key, type, value FROM \"" + backup +
                         "\" WHERE " + std::string(Fits) + (hasRowid ? " ORDER BY rowid" : "") +
                         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");

        // Of five rows, one with a NULL value and two sharing a key, total is 5, fitting 4 and
        // carried 3. The two gaps tell unfit rows from duplicates in the message.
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
            // Steps through the whole result to count the keys: 12 of them give ten entries and
            // "and 2 more".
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
        // Equal counts mean that no row was merged or left out. If a row or a further column would
        // be lost, the renamed table stays as the backup.
        if (total == carried && onlyStoreColumns) {
            database.Execute("DROP TABLE \"" + backup + "\"");
        } else {
            message += "; every row as it was is kept in table " + backup;
        }
        // The warning waits for the commit, so it does not report a rebuild that was undone.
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
