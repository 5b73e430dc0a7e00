#pragma once

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"

namespace engine {

// The store's table, prefs(key, type, value) with key as its primary key, and the rebuild of a prefs
// table defined otherwise (made by hand or by another tool) that still has those columns.
class PrefsTable {
public:
    static constexpr const char* Schema =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
        "CHECK (type IN ('int','float','string')), value NOT NULL)";

    enum class Shape {
        Usable,       // the columns key, type and value, with key the primary key
        Rebuildable,  // those columns, but key is not the primary key or there are others
        Foreign,      // not a table of the store
    };

    // The shape of the database's prefs table, which must exist.
    static Shape Inspect(const SqliteDatabase& database);
    // What is wrong with a Rebuildable table, for messages.
    static std::string Describe(const SqliteDatabase& database);

    // Replaces a Rebuildable table by one of the store's own, in one transaction. A key written more
    // than once keeps its last written row; rows the new table cannot hold (a key that is not text,
    // an unknown type, no value) stay behind. The old table is kept, renamed, unless every row went
    // over as it was. Logs a warning naming `file`. Throws SqliteError, having changed nothing.
    static void Rebuild(const SqliteDatabase& database, const std::string& file, Log& log);
};

}  // namespace engine
