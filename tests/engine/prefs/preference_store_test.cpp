/*
 * Exercises the preference store against real SQLite files in a temporary folder that each test
 * gets for itself. A test usually sets keys through a store, closes or flushes it, then judges the
 * result through a reopened store, the captured log, the bytes on disk or a separate raw SQLite
 * connection. That raw connection also plants what the store itself would not write: misfitting
 * rows, odd tables, held locks and leftover write-ahead logs. Kills and missing rights are tried
 * in child processes, which report through their exit status or as text. Scopes matter throughout,
 * because a store flushes when it is destroyed.
 */
#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreFiles.h"
#include "tests/support/Unprivileged.h"

namespace engine {
namespace {

using testing::HasSubstr;

// A second connection to a store file, as another process or a hand edit would have.
class RawDatabase {
public:
    // Takes ownership of the handle before looking at the result: SQLite usually hands one out
    // even when opening fails, and the member then closes it as the exception leaves the
    // constructor. A missing file is created, which lets tests build databases from nothing.
    explicit RawDatabase(const std::filesystem::path& file) {
        sqlite3* handle = nullptr;
        const int result = sqlite3_open(file.c_str(), &handle);
        _handle.reset(handle);
        if (result != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    }

    // Runs the SQL without returning rows. The error text belongs to SQLite, so it is copied
    // before being freed, and the exception carries the statement along with it.
    void Execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_handle.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(std::string(sql) + ": " + message);
        }
    }

    // Writes one row exactly as given, with no check that the value suits the type, so that tests
    // can plant rows such as an "int" holding text. The ASSERT macros need a void function, and a
    // failing one leaves only this helper; the calling test runs on with the failure recorded.
    void Insert(const std::string& key, const std::string& type,
                const std::variant<std::int64_t, double, std::string>& value) {
        sqlite3_stmt* raw = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(_handle.get(), "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)", -1,
                                     &raw, nullptr),
                  SQLITE_OK);
        // Owns the statement from here on, so it is finalized on every way out, including a failed
        // ASSERT below. A statement left open would keep sqlite3_close from closing the
        // connection.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        sqlite3_bind_text(raw, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, type.c_str(), -1, SQLITE_TRANSIENT);
        // Exactly one of these three tests matches, and it decides the storage class SQLite is
        // given: integer, real or text.
        if (const auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(raw, 3, *i);
        if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(raw, 3, *d);
        if (const auto* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(raw, 3, s->c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(raw), SQLITE_DONE) << sqlite3_errmsg(_handle.get());
    }

    // The table name is joined into the SQL because SQLite can bind values but not identifiers.
    int CountRows(const std::string& table = "prefs") { return Count("SELECT count(*) FROM " + table); }

    // Returns the first column of the first row, or -1 when there is none. SQL that does not
    // compile also ends as -1: the statement stays null, and stepping a null statement reports
    // misuse instead of a row. A real count is never negative, so the two cannot be confused.
    int Count(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(_handle.get(), sql.c_str(), -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
    }

    // Leaves the write-ahead log beside the file when this closes, as a killed writer would.
    void KeepLogOnClose() { sqlite3_db_config(_handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    // Closes the connection with the object. When it is the last one on a file in write-ahead
    // mode, SQLite normally copies the log into the main file and deletes it, unless
    // KeepLogOnClose was called.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _handle{nullptr, sqlite3_close};
};

// Lets floats be compared by representation. With == the values 0.0f and -0.0f are equal, so a
// lost sign would go unnoticed; their bits differ.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Replaces whatever the file held. Binary mode keeps the bytes as given, and the folder must
// already exist.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so callers that need content check for it
// themselves.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below a folder with its bytes (folders as "/"), to show what changed.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Names are relative to the folder and the map sorts them, so two snapshots compare equal
        // whatever order the directory was listed in. Only names and bytes count; modes and times
        // are not recorded.
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
    return files;
}

// The folders a move aside made, sorted.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> moved;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches files as well as folders, since some tests plant plain files under such names.
        if (name.find(".corrupt-") != std::string::npos || name.find(".reset-") != std::string::npos)
            moved.push_back(entry.path());
    }
    // The order of a directory listing is unspecified.
    std::sort(moved.begin(), moved.end());
    return moved;
}

// A store of `rows` ints with every second one only in the write-ahead log, as a killed game leaves it.
void MakeStoreWithLog(const std::filesystem::path& file, int rows) {
    {
        // Opening and closing a store creates the prefs table. It also has to leave the file in
        // write-ahead mode, which SQLite records in the file, since the raw connection below never
        // sets a journal mode itself.
        Log log;
        PreferenceStore store(file, log);
    }
    RawDatabase raw(file);
    // The even rows go in first and the truncating checkpoint moves them into the main file,
    // leaving an empty log. Only then are automatic checkpoints turned off and the odd rows added,
    // so those stay in the log. With rows = 4 the main file holds main0 and main2, and the log
    // holds log1 and log3.
    for (int i = 0; i < rows; i += 2) raw.Insert("main" + std::to_string(i), "int", std::int64_t{i});
    raw.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    raw.KeepLogOnClose();
    raw.Execute("PRAGMA wal_autocheckpoint=0");
    for (int i = 1; i < rows; i += 2) raw.Insert("log" + std::to_string(i), "int", std::int64_t{i});
}

// The log, one entry a line as "W: message", for reports from a child process.
std::string Lines(const MemoryLogSink& sink) {
    std::string text;
    for (const auto& entry : sink.Entries())
        text += std::string(LogLevelName(entry.level)) + ": " + entry.message + "\n";
    return text;
}

// Gives each test a fresh folder, a path for its store and a log whose entries can be inspected.
// Stores are locals of the test bodies, so they have flushed and closed before TearDown removes
// the folder.
class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "reelplay-prefs-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, which is why the pattern
        // must be a writable string and is read back afterwards as the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        // Only a path so far: nothing is created there until a test does it.
        _file = _dir / "prefs.db";
        _log.AddSink(_sink);
    }

    void TearDown() override {
        // Folders a test made read-only must be writable again to be removed.
        std::filesystem::permissions(_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(_dir);
    }

    std::vector<LogEntry> Logged(LogLevel level) const { return _sink->Find(level); }

    std::filesystem::path _dir;
    std::filesystem::path _file;
    Log _log;
    std::shared_ptr<MemoryLogSink> _sink = std::make_shared<MemoryLogSink>();
};

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsAcrossReopen) {
    // Neither parent folder exists yet, and one has a space in its name, so the store has to
    // create the whole path.
    const auto file = _dir / "created" / "on demand" / "prefs.db";
    const std::vector<std::int32_t> ints{std::numeric_limits<std::int32_t>::min(), -1, 0,
                                         std::numeric_limits<std::int32_t>::max()};
    // Values that a detour through decimal text or a careless comparison would change: fractions
    // with no exact binary form, negative zero, the smallest subnormal, the largest finite value
    // and infinity.
    const std::vector<float> floats{0.1f,
                                    0.8f,
                                    -0.0f,
                                    1e-7f,
                                    -123.456f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::infinity()};
    // The texts cover multi-byte UTF-8, quotes that would end a statement if values were pasted
    // into the SQL, and an embedded NUL. The last one needs its length of 10 spelled out (3 + 1 +
    // 6), or the constructor would stop at the NUL.
    const std::vector<std::string> texts{"", "Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8E\xAC",
                                         "'); DROP TABLE prefs; --", std::string("nul\0inside", 10)};
    {
        PreferenceStore store(file, _log);
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("int." + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i)
            store.SetFloat("float." + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < texts.size(); ++i) store.SetString("text." + std::to_string(i), texts[i]);
        EXPECT_EQ(store.Path(), file);
    }  // the destructor flushes

    PreferenceStore store(file, _log);
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.GetInt("int." + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compared by bits so that -0.0f has to keep its sign.
        EXPECT_EQ(Bits(store.GetFloat("float." + std::to_string(i))), Bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(store.HasKey("text." + std::to_string(i)));
        // The fallback "absent" equals none of the stored texts, so a lost key cannot pass for a
        // stored value.
        EXPECT_EQ(store.GetString("text." + std::to_string(i), "absent"), texts[i]);
    }
    EXPECT_TRUE(_sink->Entries().empty());
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyWithShortestFloats) {
    // Given an empty path, the store has no file behind it and works from memory alone.
    PreferenceStore store({}, _log);
    store.SetString("b.name", "Ann");
    store.SetFloat("a.volume", 0.8f);
    store.SetInt("c.count", -3);
    store.SetFloat("a.gain", 1.0f);
    // Floats are listed with the fewest digits that still identify the value: 0.8f is really about
    // 0.800000012, yet "0.8" reads back as the same float, and 1.0f needs just "1".
    const std::vector<PreferenceEntry> expected{{"a.gain", "float", "1"},
                                                {"a.volume", "float", "0.8"},
                                                {"b.name", "string", "Ann"},
                                                {"c.count", "int", "-3"}};
    EXPECT_EQ(store.Entries(), expected);
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveZeroOrTheFallback) {
    PreferenceStore store({}, _log);
    EXPECT_TRUE(store.Path().empty());
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(Bits(store.GetFloat("missing")), Bits(0.0f));
    EXPECT_EQ(store.GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "en"), "en");
    EXPECT_TRUE(_sink->Entries().empty()) << "an absent key is not worth a warning";
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheFallbackAndWarns) {
    PreferenceStore store({}, _log);
    store.SetFloat("volume", 0.5f);
    store.SetInt("level", 2);
    store.SetString("name", "Ann");

    // No conversion is attempted, even where one would be possible: the int 2 is not read as the
    // text "2". Each mismatched read gives the caller's fallback and logs one warning, in the
    // order of the reads.
    EXPECT_EQ(store.GetInt("volume", 3), 3);
    EXPECT_EQ(store.GetString("level", "x"), "x");
    EXPECT_EQ(store.GetFloat("name", 1.5f), 1.5f);
    const auto warnings = Logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0].message, HasSubstr("'volume' is stored as float but was read as int"));
    EXPECT_THAT(warnings[1].message, HasSubstr("'level' is stored as int but was read as string"));
    EXPECT_THAT(warnings[2].message, HasSubstr("'name' is stored as string but was read as float"));

    // A key may change type by being set again.
    store.SetString("volume", "loud");
    EXPECT_EQ(store.GetString("volume"), "loud");
    // NaN is refused with an exception before anything changes, so the key keeps its earlier
    // value, here even one of another type.
    EXPECT_THROW(store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_EQ(store.GetString("volume"), "loud");
}

TEST_F(PreferenceStoreTest, DeletesArePersistedByFlush) {
    {
        PreferenceStore store(_file, _log);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        // Deleting a key that does not exist is no error and must not upset the flush that
        // follows.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Flush());
    }
    {
        PreferenceStore store(_file, _log);
        // The reopened store reads from the file, so this shows that the second flush removed "b"
        // and left its neighbours alone.
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c"), 3);
        store.DeleteAll();
        store.SetInt("d", 4);  // set after the DeleteAll, so it survives it
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(_file, _log);
    const std::vector<PreferenceEntry> expected{{"d", "int", "4"}};
    EXPECT_EQ(store.Entries(), expected);
    // Counts in the file itself through a second connection: the old rows are really gone, not
    // merely hidden by the store.
    EXPECT_EQ(RawDatabase(_file).CountRows(), 1);
}

TEST_F(PreferenceStoreTest, ManyChangesInOneFlush) {
    // More rows than one write statement takes, so the batches have to line up.
    {
        PreferenceStore store(_file, _log);
        // Values equal the number in their key, so a batch that slipped by one would pair a key
        // with its neighbour's value.
        for (int i = 0; i < 300; ++i) store.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(store.Flush());
        // One flush now carries 150 deletions and 150 changes from int to string. Every key
        // written before is touched, so any row missed at a batch boundary shows up as an even key
        // that survived or an odd one of the wrong type.
        for (int i = 0; i < 300; i += 2) store.DeleteKey("key" + std::to_string(i));
        for (int i = 1; i < 300; i += 2)
            store.SetString("key" + std::to_string(i), "odd " + std::to_string(i));
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(_file, _log);
    EXPECT_EQ(store.Entries().size(), 150u);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const std::string key = "key" + std::to_string(i);
        if (i % 2 == 0) {
            EXPECT_FALSE(store.HasKey(key));
        } else {
            EXPECT_EQ(store.GetString(key), "odd " + std::to_string(i));
        }
    }
}

TEST_F(PreferenceStoreTest, OnlyFlushedWritesSurviveAKilledProcess) {
    // The child needs its own process because only SIGKILL ends a program without running
    // destructors, and the store's destructor would otherwise flush the very changes that are
    // meant to be lost.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            Log log;
            PreferenceStore store(_file, log);
            store.SetInt("flushed", 1);
            // Exit codes tell the failures apart: 2 for a flush that failed, 3 for an exception or
            // for surviving the kill. _exit skips the exit handlers and buffers copied from the
            // parent test process.
            if (!store.Flush()) _exit(2);
            store.SetInt("unflushed", 2);
            // Overwrites a key that is already on disk. The parent must read 1 afterwards, the
            // value of the last flush, and not 3.
            store.SetInt("flushed", 3);
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any other ending means the child never reached the kill, and the checks below would then
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    PreferenceStore store(_file, _log);
    EXPECT_EQ(store.GetInt("flushed"), 1);
    EXPECT_FALSE(store.HasKey("unflushed"));
}

// One way to spoil a store file: make builds the file at the given path, and reason is a piece of
// text the logged error must contain.
struct CorruptCase {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* reason;
};

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreIsUsed) {
    const CorruptCase cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& file) {
             WriteFile(file, std::string(4096, '\x5A') + "not a database at all");
             WriteFile(file.string() + "-wal", "wal garbage");
             WriteFile(file.string() + "-shm", "shm garbage");
         },
         "file is not a database"},
        {"damaged pages",
         [](const std::filesystem::path& file) {
             {
                 // This scope closes the connection before the file is read as plain bytes. The
                 // raw connection leaves a new database in its default rollback journal mode, so
                 // the committed rows are all in the main file.
                 RawDatabase raw(file);
                 raw.Execute(
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)");
                 // A single transaction spares SQLite a commit to disk for each of the 300 rows.
                 raw.Execute("BEGIN");
                 for (int i = 0; i < 300; ++i)
                     raw.Insert("key" + std::to_string(i), "string", std::string(50, 'x'));
                 raw.Execute("COMMIT");
             }
             std::string bytes = ReadFile(file);
             // The overwrite below needs four whole pages to exist; 4096 bytes is SQLite's usual
             // page size.
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Spoils bytes 12288 to 16383, the fourth page. The first page, with the header and
             // the schema, stays intact, so the file still opens as a database and the damage only
             // shows when its pages are checked.
             std::fill(bytes.begin() + 3L * 4096, bytes.begin() + 4L * 4096, '\x77');
             WriteFile(file, bytes);
         },
         "quick_check failed"},
        {"prefs table of another shape",
         [](const std::filesystem::path& file) {
             // A sound SQLite database whose prefs table lacks the expected columns, so it is the
             // store's own query that fails.
             RawDatabase(file).Execute("CREATE TABLE prefs(name TEXT, data BLOB)");
         },
         "no such column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and an empty log, so that the counts of one copy
        // and one error below belong to this case alone.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _sink->Clear();
        c.make(_file);
        // Read before the store opens, to compare with the copy that was moved aside.
        const std::string original = ReadFile(_file);
        {
            PreferenceStore store(_file, _log);
            EXPECT_TRUE(store.Entries().empty());
            store.SetInt("fresh", 1);
            ASSERT_TRUE(store.Flush());
        }
        // A second open finds the fresh store sound. The single folder and single error expected
        // below cover both opens, so moving the new file aside as well would fail the test.
        EXPECT_EQ(PreferenceStore(_file, _log).GetInt("fresh"), 1);

        const auto moved = MovedAside(_dir);
        ASSERT_EQ(moved.size(), 1u);
        // The stamp is a UTC date and time, as in prefs.db.corrupt-20240101T000000Z.
        EXPECT_TRUE(
            std::regex_match(moved[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)")))
            << moved[0];
        // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw bytes.
        EXPECT_TRUE(ReadFile(moved[0] / "prefs.db") == original) << "the unreadable file is kept as it was";

        const auto errors = Logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0].message, HasSubstr(_file.string()));
        EXPECT_THAT(errors[0].message, HasSubstr(c.reason));
        EXPECT_THAT(errors[0].message, HasSubstr(moved[0].string()));
    }
    // The companions of the garbage file moved with it.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    // The garbage case is the one that also writes -wal and -shm files, each with text of its own,
    // so a swapped or dropped companion is noticed.
    cases[0].make(_file);
    PreferenceStore store(_file, _log);
    const auto moved = MovedAside(_dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0] / "prefs.db-wal"), "wal garbage");
    EXPECT_EQ(ReadFile(moved[0] / "prefs.db-shm"), "shm garbage");
}

TEST_F(PreferenceStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    // Take every name the move could pick in the next few seconds, as files and as folders.
    const std::time_t now = std::time(nullptr);
    // Covers four seconds, now to now + 3, because the move takes its stamp from the clock a
    // little later. For each second the plain name is taken by a file and the "-1" name by a
    // folder, so the store has to go on to "-2".
    for (std::time_t t = now; t <= now + 3; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        const auto earlier = _dir / (std::string("prefs.db.corrupt-") + stamp);
        WriteFile(earlier, "earlier copy");
        std::filesystem::create_directory(earlier.string() + "-1");
        WriteFile(earlier.string() + "-1/prefs.db", "earlier copy");
    }
    WriteFile(_file, "garbage, not a database, long enough to have a header ..............................");
    PreferenceStore store(_file, _log);

    int earlier = 0;
    int counted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(_dir)) {
        const std::string name = entry.path().filename().string();
        // regex_match must cover the whole name, so a name ending in "-1" or "-2" does not match
        // this first pattern and each entry falls into one branch at most.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)"))) {
            EXPECT_EQ(ReadFile(entry.path()), "earlier copy");
            ++earlier;
        } else if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z-1)"))) {
            EXPECT_EQ(ReadFile(entry.path() / "prefs.db"), "earlier copy");
            ++earlier;
        } else if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z-2)"))) {
            EXPECT_THAT(ReadFile(entry.path() / "prefs.db"), HasSubstr("garbage"));
            ++counted;
        }
    }
    // Four seconds with two planted names each make 8 earlier copies, all with their content
    // unchanged, and exactly one new folder ends in "-2".
    EXPECT_EQ(earlier, 8);
    EXPECT_EQ(counted, 1);
}

TEST_F(PreferenceStoreTest, RowsThatDoNotFitTheirTypeAreSkippedAndLeftInTheFile) {
    { PreferenceStore store(_file, _log); }
    {
        RawDatabase raw(_file);
        raw.Insert("good", "int", std::int64_t{5});
        raw.Insert("count", "int", std::string("abc"));
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0, so a plain cast
        // would quietly load a wrong value.
        raw.Insert("huge", "int", std::int64_t{4294967296});
        raw.Insert("fraction", "int", 2.5);
        raw.Insert("ratio", "float", std::string("x"));
        // A valid double, but far above the largest float of about 3.4e38.
        raw.Insert("far", "float", 1e300);
        raw.Insert("name", "string", std::int64_t{42});
    }
    PreferenceStore store(_file, _log);
    EXPECT_EQ(store.GetInt("good"), 5);
    const auto errors = Logged(LogLevel::Error);
    // One error for each of the six bad rows and none for the good one; a bad row does not stop
    // the others from loading.
    ASSERT_EQ(errors.size(), 6u);
    for (const char* key : {"count", "huge", "fraction", "ratio", "far", "name"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        // The search includes the quotes around the key, so "name" cannot match a message that
        // merely contains the word.
        const auto naming = _sink->Find(LogLevel::Error, "key '" + std::string(key) + "'");
        ASSERT_EQ(naming.size(), 1u);
        EXPECT_THAT(naming[0].message, HasSubstr(_file.string()));
        EXPECT_THAT(naming[0].message, HasSubstr("left in the file"));
    }
    EXPECT_THAT(_sink->Find(LogLevel::Error, "'count'")[0].message,
                HasSubstr("the text 'abc' is not a 32-bit integer"));
    EXPECT_THAT(_sink->Find(LogLevel::Error, "'huge'")[0].message, HasSubstr("the integer 4294967296"));

    store.SetInt("good", 6);
    store.DeleteKey("count");  // a skipped key can still be deleted on purpose
    ASSERT_TRUE(store.Flush());
    // Seven rows were planted and only "count" was deleted, which leaves 6. Changing "good"
    // updates its row, and the five other skipped rows stay although the store never loaded them.
    EXPECT_EQ(RawDatabase(_file).CountRows(), 6);
}

TEST_F(PreferenceStoreTest, FailedFlushKeepsPendingChangesForTheNextFlush) {
    {
        PreferenceStore store(_file, _log);
        store.SetInt("kept", 1);
        store.SetInt("doomed", 2);
    }
    PreferenceStore store(_file, _log);
    auto locker = std::make_unique<RawDatabase>(_file);
    // Takes the write lock after the store has opened, so that opening works and only the flush
    // runs into it.
    locker->Execute("BEGIN EXCLUSIVE");

    // Nothing pending means no SQL, so the lock cannot get in the way.
    store.SetInt("kept", 1);
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(_sink->Entries().empty());

    // One changed key, one new key and one deleted key: the three pending changes that the message
    // and PendingChangeCount must both report.
    store.SetInt("kept", 10);
    store.SetString("added", "new");
    store.DeleteKey("doomed");
    EXPECT_FALSE(store.Flush());
    const auto errors = Logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message, HasSubstr(_file.string()));
    EXPECT_THAT(errors[0].message, HasSubstr("database is locked"));
    EXPECT_THAT(errors[0].message, HasSubstr("3 pending changes kept"));
    EXPECT_TRUE(store.HasPendingChanges());
    // The failed flush does not roll back memory: the game goes on seeing its latest values, and
    // the deleted key stays deleted.
    EXPECT_EQ(store.GetInt("kept"), 10);
    EXPECT_EQ(store.GetString("added"), "new");
    EXPECT_FALSE(store.HasKey("doomed"));
    ASSERT_TRUE(store.LastFlushFailure().has_value());
    // The cause is a lock, so the failure must not be reported as a full disk.
    EXPECT_FALSE(store.LastFlushFailure()->diskFull);
    EXPECT_EQ(store.PendingChangeCount(), 3u);
    // Retried while the cause lasts (a game waiting for room on its disk): said once, not at every try.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Logged(LogLevel::Error).size(), 1u);

    locker->Execute("ROLLBACK");
    locker.reset();
    // Nothing was set again since the failure, so this flush has to write the changes that were
    // kept.
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_FALSE(store.LastFlushFailure().has_value());

    // Opened while the first store still is, so the entries come from what the flush committed and
    // not from a flush at destruction.
    PreferenceStore reopened(_file, _log);
    const std::vector<PreferenceEntry> expected{{"added", "string", "new"}, {"kept", "int", "10"}};
    EXPECT_EQ(reopened.Entries(), expected);
}

// Rights are the environment's business: such a file is named and left where it is, never moved.
TEST_F(PreferenceStoreTest, AFileThatMayNotBeReadIsNamedAndNothingIsMoved) {
    // The suffix is appended to the store's path to choose which file loses its rights; an empty
    // one means the main file.
    struct Case {
        const char* name;
        const char* lockedSuffix;
    };
    for (const Case& c : {Case{"main file", ""}, Case{"write-ahead log", "-wal"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        MakeStoreWithLog(_file, 6);
        const std::filesystem::path locked = _file.string() + c.lockedSuffix;
        // With mode 0 the file can still be seen in its folder but not opened by an ordinary user.
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
        // Anyone may write in the folder, so only the file's own mode stands in the way.
        ASSERT_EQ(::chmod(_dir.c_str(), 0777), 0);
        const auto before = Snapshot(_dir);

        // The store is opened without privileges, since root would read the file whatever its
        // mode. The function builds its own log and returns it as text next to the outcome, so a
        // store that opened by mistake shows up as "opened" in the output.
        const auto run = test::RunUnprivileged(_dir, [&] {
            Log log;
            auto sink = std::make_shared<MemoryLogSink>();
            log.AddSink(sink);
            try {
                PreferenceStore store(_file, log);
                return "opened\n" + Lines(*sink);
            } catch (const std::runtime_error& e) {
                return "threw: " + std::string(e.what()) + "\n" + Lines(*sink);
            }
        });
        // Where privileges cannot be dropped, the whole test is skipped with the reason given, not
        // just this case.
        if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
        // The expected text runs to the end of the first line, so the exception must name the
        // locked file, which in the second case is the log and not the main file.
        EXPECT_THAT(run.output,
                    testing::StartsWith("threw: cannot read the preference file '" + locked.string() +
                                        "': Permission denied; it was left as it is\n"));
        EXPECT_THAT(run.output, testing::Not(HasSubstr("moved")));
        EXPECT_EQ(Snapshot(_dir), before);
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenIsReadAndSavesNothing) {
    // One setup with the rights put on it afterwards, the entries the store should still show, and
    // the level and pieces of text of its one opening log line.
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        mode_t folderMode;
        mode_t fileMode;  // 0: leave the files as made
        std::vector<PreferenceEntry> entries;
        LogLevel level;
        std::vector<std::string> told;
    };
    // Rows from both the main file and the log, in key order: a store that cannot write must still
    // read the log, or log1 and log3 would be missing.
    const std::vector<PreferenceEntry> all{
        {"log1", "int", "1"}, {"log3", "int", "3"}, {"main0", "int", "0"}, {"main2", "int", "2"}};
    const Case cases[] = {
        {"read-only folder",
         [](const std::filesystem::path& file) { MakeStoreWithLog(file, 4); },
         0555,
         0,
         all,
         LogLevel::Warning,
         {"cannot be written", "changes made in this run will not be saved"}},
        {"read-only file in a writable folder",
         [](const std::filesystem::path& file) { MakeStoreWithLog(file, 4); },
         0777,
         0444,
         all,
         LogLevel::Warning,
         {"cannot be written", "changes made in this run will not be saved"}},
        {"no store in a read-only folder",
         [](const std::filesystem::path&) {},
         0555,
         0,
         {},
         LogLevel::Warning,
         {"there is no preference file", "cannot be written", "saves nothing"}},
        {"unreadable store in a read-only folder",
         [](const std::filesystem::path& file) { WriteFile(file, std::string(200, 'x')); },
         0555,
         0,
         {},
         LogLevel::Error,
         {"file is not a database", "is left as it is", "cannot be written", "saves nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the folder at 0555, in which nothing can be deleted.
        std::filesystem::permissions(_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        c.make(_file);
        if (c.fileMode != 0) {
            // Applies to every file made, so the log and its companions become read-only along
            // with the main file.
            for (const auto& entry : std::filesystem::directory_iterator(_dir))
                ASSERT_EQ(::chmod(entry.path().c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(_dir.c_str(), c.folderMode), 0);
        // Taken once the files and rights are in place; the comparison at the end then shows any
        // file that was created, changed or removed by the run.
        const auto before = Snapshot(_dir);

        const auto run = test::RunUnprivileged(_dir, [&] {
            Log log;
            auto sink = std::make_shared<MemoryLogSink>();
            log.AddSink(sink);
            PreferenceStore store(_file, log);
            // The "--" line divides what was logged on opening from the rest of the report, so the
            // two parts can be checked separately.
            std::string report = Lines(*sink) + "--\n";
            for (const auto& entry : store.Entries())
                report += entry.key + "\t" + entry.type + "\t" + entry.value + "\n";
            report += std::string("read-only ") + (store.IsReadOnly() ? "yes" : "no") + "\n";
            // Drops the opening message, so that whatever Lines adds at the end comes from the set
            // and the two flushes.
            sink->Clear();
            store.SetInt("changed", 7);
            // Flushed twice, as a game that keeps saving would; neither try may succeed and
            // neither may log anything.
            const bool first = store.Flush();
            const bool second = store.Flush();
            report += std::string("flushes ") + (first || second ? "saved" : "failed") + "; " +
                      std::to_string(store.GetInt("changed")) + "\n" + Lines(*sink);
            return report;
        });
        if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
        const std::string output = run.output;
        const std::size_t split = output.find("--\n");
        ASSERT_NE(split, std::string::npos) << output;
        const std::string opening = output.substr(0, split);
        SCOPED_TRACE(output);
        // One line says what happens, and no line claims a move.
        EXPECT_EQ(std::count(opening.begin(), opening.end(), '\n'), 1);
        EXPECT_THAT(opening, testing::StartsWith(std::string(LogLevelName(c.level)) + ": "));
        EXPECT_THAT(opening, HasSubstr(_file.string()));
        for (const auto& told : c.told) EXPECT_THAT(opening, HasSubstr(told));
        EXPECT_THAT(opening, testing::Not(HasSubstr("moved")));

        std::string listed;
        for (const auto& entry : c.entries)
            listed += entry.key + "\t" + entry.type + "\t" + entry.value + "\n";
        // The 3 skips the "--" line and its newline. What remains must match in full: the rows,
        // then "read-only yes", then "flushes failed; 7". The 7 shows that a change still holds in
        // memory for the run although it cannot be saved.
        EXPECT_EQ(output.substr(split + 3),
                  listed + "read-only yes\nflushes failed; 7\n");  // and the flushes logged nothing
        EXPECT_EQ(Snapshot(_dir), before);
    }
}

// Kills the move aside (of an unreadable store, and of one the player resets) after each of its steps:
// whatever was done, the next open finishes the move, and the moved set still holds every row of the
// main file and of its write-ahead log.
TEST_F(PreferenceStoreTest, AKillDuringTheMoveAsideLosesNoRow) {
    constexpr int Steps = 5;  // folder made, -wal, -shm and main file moved, folder named
    const std::pair<StoreFiles::Aside, std::string> kinds[] = {{StoreFiles::Aside::Unreadable, "corrupt"},
                                                               {StoreFiles::Aside::Reset, "reset"}};
    for (const auto& [why, word] : kinds)
        for (int kill = 1; kill <= Steps + 1; ++kill) {
            SCOPED_TRACE(word + ", killed after step " + std::to_string(kill));
            std::filesystem::remove_all(_dir);
            std::filesystem::create_directories(_dir);
            _sink->Clear();
            MakeStoreWithLog(_file, 10);
            // Without a log beside the main file the test would say nothing about the rows kept in
            // it.
            ASSERT_TRUE(std::filesystem::exists(_file.string() + "-wal"));

            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                int step = 0;
                try {
                    // Calls the move directly, with no store open in the child, and counts the
                    // reports it makes after its steps. With kill = 3 the process dies at the
                    // third report, with the folder made and two steps of moving done.
                    StoreFiles(_file).MoveAside(why, [&] {
                        if (++step == kill) raise(SIGKILL);
                    });
                } catch (...) {
                    _exit(3);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (kill <= Steps) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
            }

            // This open has to discover the half-done move and finish it before it starts an empty
            // store.
            PreferenceStore store(_file, _log);
            const auto moved = MovedAside(_dir);
            if (kill == 1) {
                // Nothing had gone yet: the file is judged again, and this one is sound.
                EXPECT_TRUE(moved.empty());
                EXPECT_EQ(store.Entries().size(), 10u);
                EXPECT_TRUE(_sink->Entries().empty());
                continue;
            }
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_TRUE(std::regex_match(moved[0].filename().string(),
                                         std::regex(R"(prefs\.db\.)" + word + R"(-\d{8}T\d{6}Z)")))
                << moved[0];
            // Five rows come from the main file and five from the log. All 10 are found only if
            // both ended up in the same folder under names SQLite pairs with each other.
            EXPECT_EQ(RawDatabase(moved[0] / "prefs.db").CountRows(), 10);
            EXPECT_TRUE(store.Entries().empty());
            // Kills after steps 2 to 4 leave work for the next open, which warns about it. After
            // step 5 the folder already has its final name, and in the last round the move ran to
            // its end, so no warning is required there.
            if (kill < Steps) {
                const auto warnings = Logged(LogLevel::Warning);
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_THAT(warnings[0].message, HasSubstr("finished moving"));
                EXPECT_THAT(warnings[0].message, HasSubstr(moved[0].string()));
            }
        }
}

// SQLite deletes a write-ahead log whose main file is missing or empty, as a move aside that was cut
// short between its renames used to leave it.
TEST_F(PreferenceStoreTest, AnOrphanedWriteAheadLogIsKept) {
    MakeStoreWithLog(_file, 10);
    // Leaves the log alone under its old name, with no main file to go with it.
    std::filesystem::rename(_file, _dir / "prefs.db.corrupt-20240101T000000Z");
    // Saved before the store opens, since this log is what SQLite would delete.
    const std::string log = ReadFile(_file.string() + "-wal");
    ASSERT_FALSE(log.empty());

    PreferenceStore store(_file, _log);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Flush());
    std::filesystem::path kept;
    for (const auto& folder : MovedAside(_dir))
        if (std::filesystem::is_directory(folder)) kept = folder;
    ASSERT_FALSE(kept.empty());
    // Checked before the raw connection below opens the pair, because closing that connection
    // merges the log into the main file and removes it.
    EXPECT_TRUE(ReadFile(kept / "prefs.db-wal") == log);
    const auto errors = Logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message, HasSubstr("write-ahead log"));
    EXPECT_THAT(errors[0].message, HasSubstr(kept.string()));
    // Put back beside its main file, the log gives every row again.
    std::filesystem::rename(_dir / "prefs.db.corrupt-20240101T000000Z", kept / "prefs.db");
    EXPECT_EQ(RawDatabase(kept / "prefs.db").CountRows(), 10);
}

TEST_F(PreferenceStoreTest, APrefsTableTheWritesCannotUseIsRebuiltKeepingItsRows) {
    // A row to plant, with type and value as free as RawDatabase::Insert allows.
    struct Row {
        const char* key;  // nullptr: NULL
        const char* type;
        std::variant<std::int64_t, double, std::string> value;
    };
    struct Case {
        const char* name;
        const char* table;
        std::vector<Row> rows;
        std::vector<PreferenceEntry> entries;
        std::vector<std::string> told;
        int keptRows;  // rows of the table as it was, -1 when it is not kept
    };
    // The old table is kept only when the rebuild would lose something. In the first case the two
    // "Lives" rows become one with the later value 5, while the NULL key and the type "bool"
    // cannot go over: 3 rows are rebuilt and all 6 originals kept. In the second case both rows
    // fit, so no copy stays behind. A repeated key or an extra column is enough to keep it, as the
    // last two cases show.
    const Case cases[] = {
        {"no primary key, a key written twice, rows the store cannot hold",
         "CREATE TABLE prefs(key TEXT, type TEXT, value)",
         {{"Lives", "int", std::int64_t{3}},
          {"Name", "string", std::string("Ann")},
          {"Lives", "int", std::int64_t{5}},
          {"SettingsMusic", "float", 0.25},
          {nullptr, "int", std::int64_t{1}},
          {"Odd", "bool", std::int64_t{1}}},
         {{"Lives", "int", "5"}, {"Name", "string", "Ann"}, {"SettingsMusic", "float", "0.25"}},
         {"its primary key is not the key column alone", "rebuilt it with 3 rows",
          "1 key had more than one row and kept the last written: 'Lives' (2 rows)",
          "2 rows without a text key, a known type and a value could not go over",
          "kept in table prefs_before_rebuild"},
         6},
        {"no primary key, every row fits",
         "CREATE TABLE prefs(key TEXT NOT NULL, type TEXT NOT NULL, value)",
         {{"a", "int", std::int64_t{1}}, {"b", "string", std::string("two")}},
         {{"a", "int", "1"}, {"b", "string", "two"}},
         {"rebuilt it with 2 rows"},
         -1},
        {"key and type as the primary key",
         "CREATE TABLE prefs(key TEXT, type TEXT, value, PRIMARY KEY(key, type))",
         {{"a", "int", std::int64_t{1}}, {"a", "string", std::string("later")}},
         {{"a", "string", "later"}},
         {"'a' (2 rows)", "kept in table prefs_before_rebuild"},
         2},
        {"a column besides the store's",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value, note TEXT)",
         {{"a", "int", std::int64_t{1}}},
         {{"a", "int", "1"}},
         {"it has columns besides key, type and value: 'note'", "kept in table prefs_before_rebuild"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _sink->Clear();
        {
            RawDatabase raw(_file);
            raw.Execute(c.table);
            for (const Row& row : c.rows) {
                // Insert takes its key as a std::string, which cannot stand for NULL or be built
                // from a null pointer, so this row is written with literal SQL.
                if (row.key == nullptr) {
                    raw.Execute("INSERT INTO prefs(key, type, value) VALUES(NULL, 'int', 1)");
                } else {
                    raw.Insert(row.key, row.type, row.value);
                }
            }
        }
        {
            PreferenceStore store(_file, _log);
            EXPECT_EQ(store.Entries(), c.entries);
            // A write after the rebuild, since reading alone would not show that the new table
            // accepts the store's changes.
            store.SetInt("added", 9);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(Logged(LogLevel::Error).empty());
        const auto warnings = Logged(LogLevel::Warning);
        // Everything about one rebuild is told in a single warning, which must contain each of the
        // expected pieces.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0].message, HasSubstr(_file.string()));
        for (const auto& told : c.told) EXPECT_THAT(warnings[0].message, HasSubstr(told));

        _sink->Clear();
        PreferenceStore reopened(_file, _log);
        auto expected = c.entries;
        expected.push_back({"added", "int", "9"});
        // Entries come sorted by key in byte order, where capitals precede small letters: "added"
        // belongs after "SettingsMusic" in the first case, and after "a" in the others.
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        EXPECT_EQ(reopened.Entries(), expected);
        EXPECT_TRUE(_sink->Entries().empty()) << "a rebuilt table is rebuilt once";
        RawDatabase raw(_file);
        // Looks the name up in SQLite's own list of tables, so a copy that should not exist is
        // noticed as well as one that is missing.
        EXPECT_EQ(raw.Count("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs_before_rebuild'"),
                  c.keptRows < 0 ? 0 : 1);
        if (c.keptRows >= 0) {
            // The kept table must hold every original row, including the duplicates and those that
            // could not go over.
            EXPECT_EQ(raw.CountRows("prefs_before_rebuild"), c.keptRows);
        }
    }
}

}  // namespace
}  // namespace engine
