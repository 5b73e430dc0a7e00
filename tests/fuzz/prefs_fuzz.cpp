// Store files with rows of every type, right and wrong (integers, reals including NaN and infinities,
// texts, blobs, nulls, unknown type names, repeated keys, a table without its key or its checks) or
// no database at all. The store must open each (moving an unreadable file aside), read every key as
// every type without throwing, and keep all it read plus new writes of each type across a flush and
// a reopen.
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ScratchFolder.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// One of these is chosen by (shape % 8) % 4. Since 7 is taken by the raw file case, the remainders
// 0 to 6 give the first three schemas two values each and the last only the value 3. The word
// "extra" marks the schema that needs a fourth value in its INSERT.
constexpr const char* kSchemas[] = {
    ("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
     "('int','float','string')), value NOT NULL)"),
    "CREATE TABLE prefs(key TEXT, type TEXT, value)",
    "CREATE TABLE prefs(key, type, value, extra)",
    "CREATE TABLE other(x)",
};

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    }  // a refused row is a fine input too
}

// Takes one byte to choose the storage class, then that class's payload, so the same input bytes
// give the same row. The bound value need not agree with the type name bound beside it.
void BindValue(sqlite3_stmt* insert, int index, fuzz::FuzzInput& input) {
    switch (input.Byte() % 5) {
        case 0: {
            std::int64_t v = 0;
            // Only the bytes received are copied over the zeroed integer, so a short read still
            // gives a defined value.
            const std::string_view bytes = input.Text(sizeof v);
            std::memcpy(&v, bytes.data(), bytes.size());
            sqlite3_bind_int64(insert, index, v);
            break;
        }
        case 1: {
            // The raw bits are used, so any double can come up. SQLite turns a bound NaN into
            // NULL, which the first schema's NOT NULL then refuses.
            double v = 0;
            const std::string_view bytes = input.Text(sizeof v);
            std::memcpy(&v, bytes.data(), bytes.size());
            sqlite3_bind_double(insert, index, v);
            break;
        }
        case 2: {
            const std::string_view text = input.Text(input.Byte());
            // The length is passed explicitly, so zero bytes inside the text are kept instead of
            // ending it. SQLITE_TRANSIENT makes SQLite take its own copy.
            sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            const std::string_view blob = input.Text(input.Byte() % 32);
            sqlite3_bind_blob(insert, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(insert, index);
    }
}

void WriteStore(const std::filesystem::path& file, fuzz::FuzzInput& input) {
    const std::uint8_t shape = input.Byte();
    if (shape % 8 == 7) {  // not a database, or a damaged one
        fuzz::WriteFile(file, input.Rest());
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) fuzz::Broken("cannot make the test store");
    // This bit is apart from the three that choose the schema. For example, shape 10 gives 10 % 8
    // = 2, the third schema, with bit 8 set, so in WAL mode.
    if (shape & 8) Exec(db, "PRAGMA journal_mode=WAL");
    const char* schema = kSchemas[(shape % 8) % std::size(kSchemas)];
    Exec(db, schema);
    sqlite3_stmt* insert = nullptr;
    // An INSERT without a column list must give a value for each column, or it would not prepare.
    const bool fourColumns = std::strstr(schema, "extra") != nullptr;
    sqlite3_prepare_v2(
        db, fourColumns ? "INSERT INTO prefs VALUES (?, ?, ?, 0)" : "INSERT INTO prefs VALUES (?, ?, ?)", -1,
        &insert, nullptr);
    static constexpr const char* kTypes[] = {"int", "float", "string"};
    // The last schema has no prefs table, so preparing fails, insert stays null and no rows are
    // written.
    while (insert && input.Left() > 0) {
        // Keys have at most 11 bytes, and short ones readily repeat. The primary key of the first
        // schema refuses a repeat, while the next two schemas store both rows.
        const std::string_view key = input.Text(input.Byte() % 12);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const std::uint8_t type = input.Byte();
        if (type % 4 < 3) {
            sqlite3_bind_text(insert, 2, kTypes[type % 4], -1, SQLITE_STATIC);
        } else {
            // Here type % 4 is 3, so type % 8 is either 3 or 7, and that many bytes are asked for
            // as the type name.
            const std::string_view other = input.Text(type % 8);
            sqlite3_bind_text(insert, 2, other.data(), static_cast<int>(other.size()), SQLITE_TRANSIENT);
        }
        BindValue(insert, 3, input);
        // The result is ignored, so a row that breaks a constraint is just left out. The reset
        // readies the statement for the next turn, which binds all three parameters again.
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // The statement goes first because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const engine::ScratchFolder folder("reelplay-fuzz-prefs");
    const std::filesystem::path file = folder.Path() / "prefs.sqlite3";
    WriteStore(file, input);
    engine::Log log;
    try {
        // Declared outside the inner block so that it outlives the first store. That store is
        // destroyed before the second one opens the same file.
        std::vector<engine::PreferenceEntry> expected;
        {
            engine::PreferenceStore store(file, log);
            for (const engine::PreferenceEntry& entry : store.Entries()) {
                (void)store.GetInt(entry.key);
                (void)store.GetFloat(entry.key);
                (void)store.GetString(entry.key);
                if (!store.HasKey(entry.key)) fuzz::Broken("a listed key is not there: " + entry.key);
            }
            // One new value of each type. The string holds a zero byte and a newline, and its
            // length of 4 is given because a plain C string would stop after "a".
            store.SetInt("fuzz.int", -7);
            store.SetFloat("fuzz.float", 0.25f);
            store.SetString("fuzz.string", std::string("a\0b\n", 4));
            if (!store.Flush()) fuzz::Broken("a flush to a writable folder failed");
            expected = store.Entries();
        }
        engine::PreferenceStore again(file, log);
        // Vectors compare element by element, so the order of the entries has to survive the
        // reopen as well.
        if (again.Entries() != expected) fuzz::Broken("a reopened store does not hold what was flushed");
    } catch (const std::exception& e) {
        fuzz::Broken(std::string("the store threw: ") + e.what());
    }
    return 0;
}
