#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/PrefsDump.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace reelplay {
namespace {

namespace fs = std::filesystem;

// Every file in a folder with its bytes, to show a dump changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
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
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    int Dump() {
        out.str({});
        err.str({});
        return DumpPreferences(dataDir, out, err);
    }

    fs::path dataDir = fs::temp_directory_path() / ("reelplay-dump-test-" + std::to_string(::getpid()));
    engine::Log log;
    std::ostringstream out, err;
};

TEST_F(PrefsDump, ListsEveryEntrySortedWithItsType) {
    {
        engine::PreferenceStore store(PreferenceFile(dataDir), log);
        store.SetString("Name", "Ann, the Bold");
        store.SetFloat("SettingsMusic", 0.8f);
        store.SetInt("Lives", -3);
        store.SetString("Notes", "two\tparts\nand a\\slash");
        store.SetString("Empty", "");
    }
    const auto before = Snapshot(dataDir);
    ASSERT_EQ(Dump(), 0) << err.str();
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
    EXPECT_TRUE(fs::is_empty(dataDir));
}

TEST_F(PrefsDump, AnUnreadableStoreFailsAndIsLeftAsItIs) {
    std::ofstream(PreferenceFile(dataDir), std::ios::binary) << "this is not a database, it is a note";
    const auto before = Snapshot(dataDir);
    EXPECT_EQ(Dump(), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot read the preference store '" + PreferenceFile(dataDir).string() + "'"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("left as it is"), std::string::npos) << err.str();
    EXPECT_EQ(Snapshot(dataDir), before);

    fs::remove(PreferenceFile(dataDir));
    fs::create_directory(PreferenceFile(dataDir));
    EXPECT_EQ(Dump(), 1);
    EXPECT_NE(err.str().find("is not a file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace reelplay
