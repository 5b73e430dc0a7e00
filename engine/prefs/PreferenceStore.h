// engine/prefs: the preference store, one SQLite file of typed values by key. Writes are held in
// memory and committed in one transaction by Flush (and when the store goes); every query is a
// prepared statement.
// Configured by the store file's path, which the engine takes from EngineConfig's data folder (none:
// in memory only). Depends on log and SQLite.
// Parts: PreferenceStore on SqliteDatabase and SqliteStatement (RAII over SQLite's handles), SqliteError,
// PreferenceEntry for listings.

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceEntry.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteError.h"
#include "engine/prefs/SqliteStatement.h"

namespace engine {

// Persistent 32-bit ints, 32-bit floats and UTF-8 texts by key, in one SQLite file.
//
// Writes stay in memory until Flush(), which saves them all in one transaction; reads see them at
// once. A flush that fails keeps its changes for the next one. The destructor flushes. A file whose
// contents cannot be read is moved aside with its companion files (never deleted, see StoreFiles) and
// a fresh store is used; a file that cannot be opened for lack of rights is an error, and nothing is
// moved. A prefs table the writes cannot use (key not its primary key) is rebuilt with its rows, see
// PrefsTable. When the folder or the file cannot be written, the store reads what is there and keeps
// this run's changes in memory only. Not thread-safe.
class PreferenceStore {
public:
    enum class Access {
        ReadWrite,
        // Reads a private copy and never changes the folder, for listings: a missing file is an empty
        // store, one that cannot be read throws.
        ReadOnly,
    };

    // An empty path gives an in-memory store that never touches disk. Throws std::runtime_error
    // naming the file when its folder cannot be created, a file of the store cannot be opened for
    // lack of rights, the file is locked by another process, or no store at all can be opened there.
    PreferenceStore(std::filesystem::path file, Log& log, Access access = Access::ReadWrite);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value);
    // Throws std::invalid_argument naming the key for NaN, which SQLite cannot store.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Absent keys, and keys stored with another type (logged as a warning), give the fallback.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Saves every pending change in one transaction. On failure logs an error naming the file,
    // keeps the changes and returns false. A read-only store returns false while it holds changes,
    // and logs nothing: it warned once when it opened.
    bool Flush();
    bool HasPendingChanges() const noexcept { return _pendingDeleteAll || !_pending.empty(); }

    // Why the last flush failed, until one succeeds. A failure that repeats the last one is not logged
    // again, so a caller may keep retrying (a full disk that gets room back) without filling the log.
    struct FlushFailure {
        bool diskFull = false;  // SQLite said the disk (or the file's size limit) is full
        std::string message;
    };
    const std::optional<FlushFailure>& LastFlushFailure() const noexcept { return _lastFailure; }
    // How many changes are waiting, for messages.
    std::size_t PendingChangeCount() const noexcept { return _pending.size() + (_pendingDeleteAll ? 1 : 0); }
    const std::filesystem::path& File() const noexcept { return _path; }

    // Every key, sorted.
    std::vector<PreferenceEntry> Entries() const;
    const std::filesystem::path& Path() const noexcept { return _path; }
    // True when nothing this store holds can reach its file.
    bool IsReadOnly() const noexcept { return _readOnly; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    struct Statements {
        SqliteStatement begin;
        SqliteStatement commit;
        SqliteStatement rollback;
        SqliteStatement removeAll;
        // By row count: each statement costs SQLite a scratch index for the type check, so
        // writes go out in batches.
        std::map<std::size_t, SqliteStatement> upserts;
        std::map<std::size_t, SqliteStatement> removes;
    };

    // Opens `file` (the store's own or a private copy of it), checks it and loads its rows;
    // `writable` also converts it to the store's journal and table. Throws SqliteError.
    void OpenFile(const std::filesystem::path& file, bool writable);
    void OpenWritable();
    // Loads the rows through a private copy, leaving the store's folder as it is.
    void ReadCopy();
    void OpenUnwritable(const std::string& why);
    void Prepare();
    void Load();
    void Set(std::string_view key, Value value);
    SqliteStatement& UpsertStatement(std::size_t rows);
    SqliteStatement& RemoveStatement(std::size_t rows);
    // The batched statements of a flush, inside its transaction; they throw SqliteError.
    void RunRemoves(const std::vector<const std::string*>& keys);
    void RunUpserts(const std::vector<std::pair<const std::string*, const Value*>>& writes);
    // Rolls a failed flush back and logs it; the changes stay pending.
    void AbandonFlush(const SqliteError& error);
    // The value when the key holds the wanted type; warns about any other type.
    const Value* Find(std::string_view key, std::size_t wantedType) const;

    std::filesystem::path _path;
    Log& _log;
    SqliteDatabase _database;
    std::optional<Statements> _statements;
    std::map<std::string, Value, std::less<>> _values;
    // A key mapped to nullopt is a pending delete.
    std::map<std::string, std::optional<Value>, std::less<>> _pending;
    bool _pendingDeleteAll = false;
    bool _readOnly = false;
    std::optional<FlushFailure> _lastFailure;
    // Rows of the file skipped on load because their value does not fit their type.
    std::set<std::string, std::less<>> _skippedKeys;
};

}  // namespace engine
