/*
 * Checks that dumping the preferences prints each entry as key, type and value and leaves the
 * store's folder as it was. The fixture gives each test an empty data folder; a test fills it
 * through PreferenceStore or by hand, runs Dump and compares exit code, output and errors.
 * Snapshots taken before and after show whether files were added, removed or altered. The cases
 * cover a closed store, an open one, a missing one, unreadable ones and one without write
 * permission.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/PrefsDump.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/Unprivileged.h"

namespace reelplay {
namespace {

namespace fs = std::filesystem;

// Every file in a folder with its bytes, to show a dump changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Binary mode keeps the bytes as they are, since a database is not text.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

class PrefsDump : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier run with the same process id may have left behind.
        // ListsAStoreItMayOnlyRead also calls SetUp again between its rounds.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    int Dump() {
        // Empties both streams, so a test that dumps twice sees only the latest output.
        out.str({});
        err.str({});
        return DumpPreferences(dataDir, out, err);
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dataDir = fs::temp_directory_path() / ("reelplay-dump-test-" + std::to_string(::getpid()));
    engine::Log log;
    std::ostringstream out, err;
};

TEST_F(PrefsDump, ListsEveryEntrySortedWithItsType) {
    {
        // The store exists only inside this block, so it is closed before the snapshot and the
        // dump.
        engine::PreferenceStore store(PreferenceFile(dataDir), log);
        store.SetString("Name", "Ann, the Bold");
        store.SetFloat("SettingsMusic", 0.8f);
        store.SetInt("Lives", -3);
        store.SetString("Notes", "two\tparts\nand a\\slash");
        store.SetString("Empty", "");
    }
    const auto before = Snapshot(dataDir);
    ASSERT_EQ(Dump(), 0) << err.str();
    // Sorted by key, not in the order written. The tab, line break and backslash in "Notes" come
    // out as \t, \n and \\, so an entry stays on one line with its three columns intact.
    EXPECT_EQ(out.str(),
              "Empty\tstring\t\n"
              "Lives\tint\t-3\n"
              "Name\tstring\tAnn, the Bold\n"
              "Notes\tstring\ttwo\\tparts\\nand a\\\\slash\n"
              "SettingsMusic\tfloat\t0.8\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(Snapshot(dataDir), before);
}

TEST_F(PrefsDump, SeesChangesStillInTheWriteAheadLogOfAnOpenStore) {
    // Stays open during the dump, unlike in the test above, so the flushed value may still be
    // outside the main database file.
    engine::PreferenceStore store(PreferenceFile(dataDir), log);
    store.SetInt("Lives", 5);
    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(Dump(), 0) << err.str();
    EXPECT_EQ(out.str(), "Lives\tint\t5\n");
}

TEST_F(PrefsDump, AMissingStoreFailsAndIsNotCreated) {
    EXPECT_EQ(Dump(), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no preference store at '" + PreferenceFile(dataDir).string() + "'"),
              std::string::npos)
        << err.str();
    // Opening a database with SQLite's defaults would create the file, so this shows that the dump
    // does not.
    EXPECT_TRUE(fs::is_empty(dataDir));
}

TEST_F(PrefsDump, AnUnreadableStoreFailsAndIsLeftAsItIs) {
    std::ofstream(PreferenceFile(dataDir), std::ios::binary) << "this is not a database, it is a note";
    const auto before = Snapshot(dataDir);
    EXPECT_EQ(Dump(), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot read the preference file '" + PreferenceFile(dataDir).string() + "'"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("left as it is"), std::string::npos) << err.str();
    EXPECT_EQ(Snapshot(dataDir), before);

    fs::remove(PreferenceFile(dataDir));
    // A folder in the store's place is the second kind of unusable store and gets its own message.
    fs::create_directory(PreferenceFile(dataDir));
    EXPECT_EQ(Dump(), 1);
    EXPECT_NE(err.str().find("is not a file"), std::string::npos) << err.str();
}

// Read-only for the user who lists it, in a folder they cannot write either.
TEST_F(PrefsDump, ListsAStoreItMayOnlyRead) {
    struct Case {
        const char* name;
        const char* journal;
    };
    for (const Case& c :
         {Case{"as the game leaves it", "WAL"}, Case{"as other tools may leave it", "DELETE"}}) {
        SCOPED_TRACE(c.name);
        ::chmod(dataDir.c_str(), 0755);
        // Starts the round with an empty folder, so the second database does not inherit the first
        // one's journal mode.
        SetUp();
        {
            engine::PreferenceStore store(PreferenceFile(dataDir), log);
            store.SetInt("Lives", 3);
            store.SetString("Name", "Ann");
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(PreferenceFile(dataDir).c_str(), &raw), SQLITE_OK);
        const std::string journal = std::string("PRAGMA journal_mode=") + c.journal;
        // The switch to or from WAL is recorded in the database file, so it outlasts this
        // connection and decides how the dump finds the store.
        EXPECT_EQ(sqlite3_exec(raw, journal.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        for (const auto& entry : fs::directory_iterator(dataDir))
            ASSERT_EQ(::chmod(entry.path().c_str(), 0444), 0);
        // 0555 still lets the folder be listed and entered, but no file can be created in it. That
        // matters for the WAL round, where SQLite normally wants its -wal and -shm files beside
        // the database.
        ASSERT_EQ(::chmod(dataDir.c_str(), 0555), 0);
        const auto before = Snapshot(dataDir);

        // Permission bits do not hold back root, so the dump has to run without privileges for the
        // modes above to mean anything. Code, output and errors come back joined in one string,
        // with "--" between the last two.
        const auto run = engine::test::RunUnprivileged(dataDir, [&] {
            const int code = Dump();
            return std::to_string(code) + "\n" + out.str() + "--\n" + err.str();
        });
        ::chmod(dataDir.c_str(), 0755);
        // Leaves the test only after the folder is writable again, so TearDown can remove it.
        if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
        EXPECT_EQ(run.output, "0\nLives\tint\t3\nName\tstring\tAnn\n--\n");
        EXPECT_EQ(Snapshot(dataDir), before);
    }
}

}  // namespace
}  // namespace reelplay
