/*
 * Keeps preferences in memory and saves their changes to one SQLite table. Opening reads the rows
 * into _values, which then answers every read; a setter or delete changes _values at once and
 * notes the change in _pending, and Flush writes what is pending in one transaction. A file that
 * may be written is opened in place, and moved aside for a fresh one if it proves damaged. One
 * that may not be written, or is asked for read-only, is read through a copy, after which no
 * database stays open and Flush saves nothing. Rows that cannot be understood stay in the file,
 * and those with a text key are remembered in _skippedKeys so that they can still be replaced or
 * deleted.
 */
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/log/FrameWork.h"
#include "engine/prefs/PrefsTable.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/prefs/SqliteError.h"
#include "engine/prefs/StoreFiles.h"

namespace engine {
namespace {

// Indexed by the alternative a Value holds, so the order must match the variant's: int32, float,
// string. The same words are stored in the type column and compared in Load, so changing one would
// orphan existing rows.
constexpr std::array<const char*, 3> TypeNames{"int", "float", "string"};
// A writer in another process (a tool, a second game instance) holds the lock this long at most.
constexpr std::chrono::milliseconds BusyTimeout{200};
// Rows per write statement: 192 parameters, far below SQLite's limit.
constexpr std::size_t BatchRows = 64;

// to_chars without a precision gives the shortest text that reads back as the same float. It
// writes no terminating null, so the end comes from result.ptr.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// For messages: nothing is escaped, and keys and values reach SQL through bound parameters
// instead.
std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Failures that say nothing about the file itself: it must not be moved aside for them.
bool IsEnvironmentFailure(const SqliteError& error) {
    const int code = error.Code();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL ||
        code == SQLITE_READONLY || code == SQLITE_PERM)
        return true;
    // SQLite reports a file it may not open or write as one it cannot open, or as an I/O error.
    const int system = error.SystemError();
    // The system error decides here: an I/O error with EACCES says something about rights, while
    // one with another cause, such as EIO, counts against the file and lets OpenWritable move it
    // aside.
    return (code == SQLITE_CANTOPEN || code == SQLITE_IOERR) &&
           (system == EACCES || system == EPERM || system == EROFS || system == ENOSPC || system == EDQUOT);
}

std::string SystemMessage(int error) {
    return std::generic_category().message(error);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // An empty text would be found at every position and the loop would not end. The search
    // resumes after the inserted text, so a `to` that contains `from` is not replaced again.
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string DescribeColumn(const SqliteStatement& row, int column) {
    switch (row.ColumnType(column)) {
        case SQLITE_INTEGER:
            return "the integer " + std::to_string(row.ColumnInt64(column));
        case SQLITE_FLOAT: {
            std::array<char, 32> buffer{};
            const auto result =
                std::to_chars(buffer.data(), buffer.data() + buffer.size(), row.ColumnDouble(column));
            return "the number " + std::string(buffer.data(), result.ptr);
        }
        case SQLITE_TEXT:
            return "the text " + Quote(row.ColumnText(column));
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(row.ColumnBytes(column)) + " bytes";
        default:
            return "NULL";
    }
}

// An empty or missing file becomes a new database; anything else must carry the header.
bool StartsLikeDatabase(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return true;  // missing, or SQLite reports it
    if (std::filesystem::file_size(file, error) == 0 || error) return true;
    // The length is given because the header's 16th byte is a null: built from the literal alone,
    // the view would stop at 15 characters and match no file.
    constexpr std::string_view header{"SQLite format 3\0", 16};
    std::array<char, 16> start{};
    std::ifstream in(file, std::ios::binary);
    in.read(start.data(), start.size());
    // A file shorter than 16 bytes fails on the count, before the bytes are compared.
    return in.gcount() == static_cast<std::streamsize>(start.size()) &&
           std::string_view(start.data(), start.size()) == header;
}

bool SameValue(const std::variant<std::int32_t, float, std::string>& a,
               const std::variant<std::int32_t, float, std::string>& b) {
    // A change of type is a change of value: the int 1 and the float 1.0 differ, and the type
    // column has to be rewritten.
    if (a.index() != b.index()) return false;
    // Bitwise, so 0.0f and -0.0f count as different values.
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log, Access access)
    : _path(std::move(file)), _log(log) {
    // With no path the store lives in an in-memory database, and takes the same Prepare and Flush
    // route as one with a file.
    if (_path.empty()) {
        _database = SqliteDatabase::Open({});
        // Keeps even SQLite's scratch files off the disk.
        _database.Execute("PRAGMA temp_store=MEMORY");
        _database.Execute(PrefsTable::Schema);
        Prepare();
        return;
    }
    const StoreFiles files(_path);
    // Rights say nothing about the contents: such a file is reported and left where it is.
    if (const auto problem = files.FirstUnreadable()) {
        throw std::runtime_error("cannot read the preference file '" + problem->file.string() +
                                 "': " + SystemMessage(problem->error) + "; it was left as it is");
    }
    if (access == Access::ReadOnly) {
        // With _readOnly set, Flush returns before it touches _statements, which ReadCopy leaves
        // empty.
        _readOnly = true;
        try {
            ReadCopy();
        } catch (const SqliteError& e) {
            throw std::runtime_error("cannot read the preference file '" + _path.string() + "': " + e.what() +
                                     "; it was left as it is");
        }
        return;
    }
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (const auto folder = _path.parent_path(); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw std::runtime_error("cannot create the preference folder '" + folder.string() +
                                     "': " + error.message());
        }
    }
    if (const auto problem = files.FirstUnwritable()) {
        OpenUnwritable("'" + problem->file.string() + "' cannot be written (" +
                       SystemMessage(problem->error) + ")");
        return;
    }
    OpenWritable();
}

// Finishes interrupted moves first, so the check for an orphaned log sees the files in their
// settled state, and deals with that log before SQLite opens the path. A damaged file is moved
// aside and the open is tried once more on the now free path; a second failure is thrown, so this
// cannot go round in circles.
void PreferenceStore::OpenWritable() {
    const StoreFiles files(_path);
    for (const auto& folder : files.FinishInterruptedMoves()) {
        _log.Warning("finished moving the preference files of '" + _path.string() + "' into '" +
                     folder.string() + "': an earlier run stopped while it moved them");
    }
    if (files.HasOrphanedLog()) {
        const auto folder = files.MoveAside();
        _log.Error("preference file '" + _path.string() +
                   "' is missing or empty beside a write-ahead log that holds changes, which SQLite would "
                   "delete; moved the log into '" +
                   folder.string() + "' and started a fresh store");
    }
    try {
        OpenFile(_path, true);
    } catch (const SqliteError& e) {
        // A full disk or a lock held by another process passes, and the preferences in the file
        // may be intact, so it stays where it is.
        if (IsEnvironmentFailure(e)) {
            throw std::runtime_error("cannot open the preference file '" + _path.string() + "': " + e.what());
        }
        // Statements belong to the connection and go before it, and the connection is closed
        // before its files are moved.
        _statements.reset();
        _database.Close();
        std::filesystem::path moved;
        try {
            moved = files.MoveAside();
        } catch (const std::exception& failure) {
            throw std::runtime_error("preference file '" + _path.string() + "' cannot be read (" + e.what() +
                                     ") and cannot be moved aside: " + failure.what());
        }
        _log.Error("preference file '" + _path.string() + "' cannot be read (" + e.what() +
                   "); moved it with its companion files into '" + moved.string() +
                   "' and started a fresh store");
        try {
            OpenFile(_path, true);
        } catch (const SqliteError& again) {
            throw std::runtime_error("cannot create the preference file '" + _path.string() +
                                     "': " + again.what());
        }
    }
}

// Unlike a store asked for read-only, which throws when SQLite cannot read the file, this one logs
// the error and runs on with no preferences. A file that cannot even be copied still throws out of
// ReadCopy.
void PreferenceStore::OpenUnwritable(const std::string& why) {
    _readOnly = true;
    std::error_code error;
    // Decides the wording of the warning below and nothing else.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(_path, error));
    try {
        ReadCopy();
    } catch (const SqliteError& e) {
        // Load may have taken in some rows before it failed, and a half-read store must not pass
        // for the whole one.
        _values.clear();
        _skippedKeys.clear();
        _log.Error("preference file '" + _path.string() + "' cannot be read (" + e.what() +
                   ") and is left as it is, as " + why +
                   "; this run starts with an empty store and saves nothing");
        return;
    }
    _log.Warning(exists ? "preferences are read from '" + _path.string() + "' but " + why +
                              ": changes made in this run will not be saved"
                        : "there is no preference file at '" + _path.string() + "' and " + why +
                              ": this run starts with an empty store and saves nothing");
}

// Works on a copy because SQLite may create or change companion files beside a database even when
// it is just read. The rows stay in _values after the copy is closed.
void PreferenceStore::ReadCopy() {
    std::error_code error;
    // A missing file is no error: the store simply starts empty.
    if (!std::filesystem::exists(_path, error)) return;
    ScratchFolder scratch("reelplay-prefs");
    std::filesystem::path copy;
    try {
        copy = StoreFiles(_path).CopyInto(scratch.Path());
    } catch (const std::filesystem::filesystem_error& e) {
        throw std::runtime_error("cannot copy the preference file '" + _path.string() +
                                 "' to read it: " + e.code().message() + "; it was left as it is");
    }
    try {
        OpenFile(copy, false);
    } catch (const SqliteError& e) {
        // Closed here as well as on success, so that no connection is open on the copy when the
        // scratch folder goes out of scope.
        _database.Close();
        // The copy's name means nothing to whoever reads the message.
        throw SqliteError(e.Code(), Replaced(e.what(), copy.string(), _path.string()), e.SystemError());
    }
    _database.Close();
}

PreferenceStore::~PreferenceStore() {
    try {
        // The last chance for pending changes. It may write to the log, so the Log passed in has
        // to outlive the store.
        Flush();
    } catch (...) {
        // Flush logs its own failures; nothing may leave a destructor.
    }
}

// Goes from looking to changing: header, integrity check, table shape and rows come first, and
// apart from a needed rebuild the file is set up for writing after them. Throws SqliteError when
// the file cannot be used; the caller decides what becomes of it. With `writable` false it stops
// after loading.
void PreferenceStore::OpenFile(const std::filesystem::path& file, bool writable) {
    _statements.reset();
    _database.Close();
    _values.clear();
    _skippedKeys.clear();

    // SQLite would rewrite or drop the -wal and -shm files of a file that is not a database at all,
    // so such a file is caught before SQLite sees it.
    if (!StartsLikeDatabase(file)) {
        throw SqliteError(SQLITE_NOTADB, "file is not a database: it does not start with the SQLite header");
    }
    _database = SqliteDatabase::Open(file);
    _database.SetBusyTimeout(BusyTimeout);
    // Check and read before changing anything, so a file that gets moved aside is moved as found,
    // with its write-ahead log still beside it.
    _database.SetCheckpointOnClose(false);
    {
        // The braces finish this statement before the journal mode is changed, as a read still
        // open on the connection would stand in the way.
        auto check = _database.Prepare("PRAGMA quick_check");
        // A sound database answers with the single row "ok". Otherwise the first row is kept as
        // the reason, with its line breaks made spaces so the message stays on one line.
        std::string verdict = check.Step() ? check.ColumnText(0) : std::string("no verdict");
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict != "ok") throw SqliteError(SQLITE_CORRUPT, "quick_check failed: " + verdict);
    }
    bool walChecked = false;
    const auto useWal = [&] {
        auto journal = _database.Prepare("PRAGMA journal_mode=WAL");
        if (journal.Step() && journal.ColumnText(0) != "wal") {
            _log.Warning("preference file '" + _path.string() + "' cannot use WAL journaling, it uses " +
                         journal.ColumnText(0));
        }
        walChecked = true;
    };
    bool hasTable = false;
    {
        auto table =
            _database.Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
        hasTable = table.Step() && table.ColumnInt64(0) > 0;
    }
    // A table the writes cannot use would fail every flush; one that still has the store's columns
    // is rebuilt, and any other is a file this store cannot read.
    if (hasTable && PrefsTable::Inspect(_database) == PrefsTable::Shape::Rebuildable) {
        if (writable) {
            useWal();
            PrefsTable::Rebuild(_database, _path.string(), _log);
        } else {
            _log.Warning("preference file '" + _path.string() + "': table prefs could take no change, as " +
                         PrefsTable::Describe(_database) +
                         "; its rows are read as they are, and it is rebuilt when the file can be written");
        }
    }
    // Comes after a rebuild, so the values are those of the table that later flushes write to. A
    // new file has no table and nothing to load.
    if (hasTable) Load();
    if (!writable) return;
    if (!walChecked) useWal();
    // The file has been accepted by now, so closing may fold the write-ahead log into it again.
    _database.SetCheckpointOnClose(true);
    // A flushed change must survive a power cut as well as a crash; flushes are rare enough.
    _database.Execute("PRAGMA synchronous=FULL");
    // Statements are compiled against the table, so the schema has to be in place before Prepare.
    _database.Execute(PrefsTable::Schema);
    Prepare();
}

// BEGIN IMMEDIATE takes the write lock at the start, so a busy file is noticed before any change
// is made. The two empty caches fill as flushes need statements of different sizes.
void PreferenceStore::Prepare() {
    _statements.emplace(Statements{
        _database.Prepare("BEGIN IMMEDIATE"),
        _database.Prepare("COMMIT"),
        _database.Prepare("ROLLBACK"),
        _database.Prepare("DELETE FROM prefs"),
        {},
        {},
    });
}

// Keeps one compiled statement for each row count asked for. `rows` must be at least 1, as VALUES
// needs a row; RunUpserts asks for 1 to BatchRows.
SqliteStatement& PreferenceStore::UpsertStatement(std::size_t rows) {
    auto& cache = _statements->upserts;
    if (const auto found = cache.find(rows); found != cache.end()) return found->second;
    // Only the number of placeholders varies; keys and values are always bound.
    std::string sql = "INSERT INTO prefs(key, type, value) VALUES ";
    for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    // A key already in the table has its type and value replaced, so new and changed preferences
    // need no separate statements.
    sql += " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    return cache.emplace(rows, _database.Prepare(sql)).first->second;
}

SqliteStatement& PreferenceStore::RemoveStatement(std::size_t rows) {
    auto& cache = _statements->removes;
    if (const auto found = cache.find(rows); found != cache.end()) return found->second;
    std::string sql = "DELETE FROM prefs WHERE key IN (";
    for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "?" : ", ?";
    sql += ")";
    return cache.emplace(rows, _database.Prepare(sql)).first->second;
}

// A bad row costs that row and not the store: it is logged, left in the file and passed over.
void PreferenceStore::Load() {
    auto row = _database.Prepare("SELECT key, type, value FROM prefs");
    while (row.Step()) {
        // Without a text key there is nothing to list in _skippedKeys, so the row is just
        // reported.
        if (row.ColumnType(0) != SQLITE_TEXT) {
            _log.Error("preference file '" + _path.string() + "': skipped a row whose key is " +
                       DescribeColumn(row, 0) + "; the row is left in the file");
            continue;
        }
        std::string key = row.ColumnText(0);
        const std::string type = row.ColumnText(1);
        const int storage = row.ColumnType(2);
        std::optional<Value> value;
        std::string expected;
        if (type == "int") {
            expected = "a 32-bit integer";
            // SQLite integers have 64 bits: 3000000000 is skipped rather than cut down to a
            // different number.
            if (storage == SQLITE_INTEGER && std::in_range<std::int32_t>(row.ColumnInt64(2))) {
                value = static_cast<std::int32_t>(row.ColumnInt64(2));
            }
        } else if (type == "float") {
            expected = "a number, at most about 3.4e38 either side of 0";
            // Values past FLT_MAX plus half its last place would turn into infinity.
            constexpr double limit = 0x1p128 - 0x1p103;
            const double number = row.ColumnDouble(2);
            // FLT_MAX is 2^128 - 2^104 and half its last place is 2^103, hence the limit; a value
            // exactly on it would already round to infinity, so the test is strict. 1e39 is
            // skipped, while a stored infinity is kept as one. Integer storage is accepted because
            // a whole number may have been written as 2 instead of 2.0.
            if ((storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) &&
                (std::isinf(number) || std::abs(number) < limit)) {
                value = static_cast<float>(number);
            }
        } else if (type == "string") {
            expected = "text";
            if (storage == SQLITE_TEXT) value = row.ColumnText(2);
        }
        if (value) {
            _values.insert_or_assign(std::move(key), std::move(*value));
            continue;
        }
        // `expected` stays empty when no branch knew the type, which tells an unknown type from a
        // value that does not fit its type.
        const std::string problem = expected.empty() ? "the type " + Quote(type) + " is unknown"
                                                     : DescribeColumn(row, 2) + " is not " + expected;
        _log.Error("preference file '" + _path.string() + "': skipped key " + Quote(key) + " of type " +
                   Quote(type) + ": " + problem + "; the row is left in the file");
        // Remembered so that DeleteKey and DeleteAll know there is a row to remove although no
        // value is shown for it.
        _skippedKeys.insert(std::move(key));
    }
}

// Changes memory at once and the file at the next flush. _pending holds one entry per key, so
// several changes between flushes are saved as the last one.
void PreferenceStore::Set(std::string_view key, Value value) {
    const auto current = _values.find(key);
    // Rewriting what the file already holds would only cost a flush.
    if (current != _values.end() && SameValue(current->second, value)) return;
    // The new value will overwrite the unreadable row, so the key is no longer a skipped one.
    if (const auto skipped = _skippedKeys.find(key); skipped != _skippedKeys.end())
        _skippedKeys.erase(skipped);
    _values.insert_or_assign(std::string(key), value);
    _pending.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which Load would skip as not a number, so it is refused before it
    // can be lost.
    if (std::isnan(value)) throw std::invalid_argument("preference " + Quote(key) + " cannot hold NaN");
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Types must match exactly, without conversion: an int read as a float gives the fallback and a
// warning, while a missing key gives the fallback silently. The pointer leads into _values and
// holds until that entry is changed or removed.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key, std::size_t wantedType) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return nullptr;
    if (found->second.index() != wantedType) {
        _log.Warning("preference " + Quote(key) + " is stored as " + TypeNames[found->second.index()] +
                     " but was read as " + TypeNames[wantedType] + "; using the fallback");
        return nullptr;
    }
    return &found->second;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    // The index of int32 in Value, as in TypeNames; the float and string getters pass 1 and 2.
    // Find has checked it, so std::get cannot throw.
    const Value* value = Find(key, 0);
    return value != nullptr ? std::get<std::int32_t>(*value) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key, 1);
    return value != nullptr ? std::get<float>(*value) : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key, 2);
    return value != nullptr ? std::get<std::string>(*value) : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    // A key whose row was skipped counts as absent, in line with the getters, which return the
    // fallback for it.
    return _values.find(key) != _values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    bool inFile = false;
    if (const auto skipped = _skippedKeys.find(key); skipped != _skippedKeys.end()) {
        _skippedKeys.erase(skipped);
        inFile = true;
    }
    if (const auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
        inFile = true;
    }
    // An empty optional in _pending stands for a delete and also replaces an unsaved value of the
    // key. A key set in this run may not be in the file yet; deleting it there then removes no
    // row. An unknown key leaves nothing to flush.
    if (inFile) _pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    // Nothing shown, nothing skipped and nothing pending means the table is already empty.
    if (_values.empty() && _skippedKeys.empty() && _pending.empty()) return;
    _values.clear();
    _skippedKeys.clear();
    // Emptying the table covers every earlier change. Values set after this go into _pending again
    // and are written after the delete: DeleteAll followed by SetInt("a", 1) leaves just "a" in
    // the file.
    _pending.clear();
    _pendingDeleteAll = true;
}

// True means nothing is left unsaved. On failure it returns false and keeps the changes for a
// later call.
bool PreferenceStore::Flush() {
    const FrameWork work("store flush");
    if (!HasPendingChanges()) return true;
    if (_readOnly) return false;
    auto& statements = *_statements;
    // Points into _pending instead of copying, which holds because _pending is not changed before
    // the commit.
    std::vector<std::pair<const std::string*, const Value*>> writes;
    std::vector<const std::string*> removes;
    for (const auto& [key, change] : _pending) {
        if (change) {
            writes.emplace_back(&key, &*change);
        } else {
            removes.push_back(&key);
        }
    }
    try {
        statements.begin.Run();
        // Has to come before the upserts, or it would delete the values set since DeleteAll.
        // Removes and upserts cannot clash, as a key is in _pending once.
        if (_pendingDeleteAll) statements.removeAll.Run();
        RunRemoves(removes);
        RunUpserts(writes);
        statements.commit.Run();
    } catch (const SqliteError& e) {
        AbandonFlush(e);
        return false;
    }
    // Cleared after the commit has succeeded, so a failure at any step before it loses no change.
    _pending.clear();
    _pendingDeleteAll = false;
    // Answers the error logged by AbandonFlush, once, at the first flush that works again.
    if (_lastFailure) {
        _lastFailure.reset();
        _log.Info("preferences saved to '" + _path.string() + "' again");
    }
    return true;
}

void PreferenceStore::RunRemoves(const std::vector<const std::string*>& keys) {
    // With batches of 64, 150 keys run as 64, 64 and 22, so full batches share one cached
    // statement and no keys means no statement at all.
    for (std::size_t start = 0; start < keys.size(); start += BatchRows) {
        const std::size_t rows = std::min(BatchRows, keys.size() - start);
        auto& remove = RemoveStatement(rows);
        // SQL parameters count from 1, the vector from 0.
        for (std::size_t i = 0; i < rows; ++i) remove.BindText(static_cast<int>(i + 1), *keys[start + i]);
        remove.Run();
    }
}

void PreferenceStore::RunUpserts(const std::vector<std::pair<const std::string*, const Value*>>& writes) {
    for (std::size_t start = 0; start < writes.size(); start += BatchRows) {
        const std::size_t rows = std::min(BatchRows, writes.size() - start);
        auto& upsert = UpsertStatement(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            const auto& [key, value] = writes[start + i];
            // Each row takes three parameters: row 0 binds 1 to 3 and row 1 binds 4 to 6.
            const int first = static_cast<int>(3 * i + 1);
            upsert.BindText(first, *key);
            upsert.BindText(first + 1, TypeNames[value->index()]);
            if (const auto* integer = std::get_if<std::int32_t>(value)) {
                upsert.BindInt64(first + 2, *integer);
            } else if (const auto* real = std::get_if<float>(value)) {
                // Every float is exact as a double, so Load gets back the same float.
                upsert.BindDouble(first + 2, static_cast<double>(*real));
            } else {
                upsert.BindText(first + 2, std::get<std::string>(*value));
            }
        }
        upsert.Run();
    }
}

void PreferenceStore::AbandonFlush(const SqliteError& error) {
    // There may be no transaction to undo: BEGIN itself can fail on a locked file, and SQLite
    // rolls back by itself after some errors.
    if (_database.InTransaction()) {
        try {
            _statements->rollback.Run();
        } catch (const SqliteError&) {
            // Closing the connection would roll back too; the changes stay pending either way.
        }
    }
    FlushFailure failure{error.Code() == SQLITE_FULL, error.what()};
    // With a flush retried again and again, the same message is logged once; a different one is
    // logged anew, and a successful flush resets this.
    const bool repeated = _lastFailure && _lastFailure->message == failure.message;
    _lastFailure = std::move(failure);
    if (repeated) return;
    const std::size_t count = PendingChangeCount();
    _log.Error("cannot save preferences to '" + (_path.empty() ? std::string(":memory:") : _path.string()) +
               "': " + error.what() + "; " + std::to_string(count) + " pending change" +
               (count == 1 ? "" : "s") + " kept for the next flush");
}

// Lists what is in memory, so unsaved changes are included and skipped rows are not.
std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        std::string text;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            text = std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            text = FloatText(*f);
        } else {
            text = std::get<std::string>(value);
        }
        // The type name comes from the alternative held, so it matches what is stored in the file.
        entries.push_back(PreferenceEntry{key, TypeNames[value.index()], std::move(text)});
    }
    return entries;
}

}  // namespace engine
