/*
 * Checks resetting and dumping the saved preferences against a real store in a temporary data
 * folder. Before each test the fixture writes two entries. Reset feeds an answer in place of the
 * keyboard and keeps the output, Dump turns a store into text so that before and after can be
 * compared, and Kept finds the folders a reset moved the old store into.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/PrefsDump.h"
#include "app/PrefsReset.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreLock.h"

namespace reelplay {
namespace {

namespace fs = std::filesystem;

class PrefsReset : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from nothing because a test also calls SetUp again in its middle, when a reset
        // has already moved the store.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The store is local so that it is closed before the test body resets or dumps the folder.
        engine::PreferenceStore store(PreferenceFile(dataDir), log);
        store.SetInt("Lives", 3);
        store.SetString("Progress", R"({"episodes":[{"id":1,"chapters":[2,3]}],"name":"Ann"})");
    }
    void TearDown() override { fs::remove_all(dataDir); }

    int Reset(bool ask, const std::string& answer) {
        std::istringstream in(answer);
        // Emptied on each call, so a search of the text sees the latest reset only.
        out.str({});
        err.str({});
        return ResetPreferences(dataDir, ask, in, out, err);
    }
    std::string Dump(const fs::path& folder, bool pretty = false) {
        std::ostringstream listing, problems;
        EXPECT_EQ(DumpPreferences(folder, listing, problems, pretty), 0) << problems.str();
        return listing.str();
    }
    // The folders the store was moved aside into.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        // The order of the entries is unspecified, so the tests use kept[0] only after checking
        // that there is exactly one.
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.reset-"))
                kept.push_back(entry.path());
        return kept;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dataDir = fs::temp_directory_path() / ("reelplay-reset-test-" + std::to_string(::getpid()));
    engine::Log log;
    std::ostringstream out, err;
};

TEST_F(PrefsReset, OnlyAYesResetsAndTheOldStoreIsKeptWhereItSays) {
    const std::string before = Dump(dataDir);
    // The empty string is input that ends without an answer. "yes please" shows that the whole
    // line has to match, while " YES " below shows that case and outer spaces do not count.
    for (const char* answer : {"n\n", "\n", "", "maybe\n", "yes please\n"}) {
        EXPECT_EQ(Reset(true, answer), 1) << answer;
        EXPECT_NE(out.str().find("Reset? [y/N]"), std::string::npos);
        EXPECT_NE(out.str().find("Nothing was changed."), std::string::npos) << answer;
        EXPECT_EQ(Dump(dataDir), before) << answer;
        EXPECT_TRUE(Kept().empty()) << answer;
    }
    for (const char* answer : {"y\n", " YES \n"}) {
        SetUp();
        ASSERT_EQ(Reset(true, answer), 0) << answer << err.str();
        EXPECT_FALSE(fs::exists(PreferenceFile(dataDir))) << answer;
        const auto kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(out.str().find("kept in '" + kept[0].string() + "'"), std::string::npos) << out.str();
        // The moved folder can be dumped like a data folder, so the store keeps its file name
        // inside it.
        EXPECT_EQ(Dump(kept[0]), before) << "the kept store opens with every entry";
        fs::remove_all(kept[0]);
    }
}

TEST_F(PrefsReset, YesAsksNothingAndANewGameStartsEmpty) {
    ASSERT_EQ(Reset(false, ""), 0) << err.str();
    EXPECT_EQ(out.str().find("Reset?"), std::string::npos);
    ASSERT_EQ(Kept().size(), 1u);
    engine::PreferenceStore fresh(PreferenceFile(dataDir), log);
    EXPECT_TRUE(fresh.Entries().empty());
}

TEST_F(PrefsReset, NothingToResetIsNoFailure) {
    fs::remove_all(dataDir);
    EXPECT_EQ(Reset(false, ""), 0);
    EXPECT_NE(out.str().find("no saved game"), std::string::npos) << out.str();
    EXPECT_FALSE(fs::exists(dataDir)) << "nothing is made";
}

TEST_F(PrefsReset, AFolderARunningGameHoldsIsLeftAlone) {
    const std::string before = Dump(dataDir);
    // Held until the test ends, so the reset meets a taken lock. The dump after it still has to
    // work while the lock is held.
    const engine::StoreLock running(dataDir);
    EXPECT_EQ(Reset(false, ""), 1);
    EXPECT_NE(err.str().find(dataDir.string()), std::string::npos) << err.str();
    EXPECT_EQ(Dump(dataDir), before);
    EXPECT_TRUE(Kept().empty());
}

TEST_F(PrefsReset, ThePrettyDumpIndentsTheProgressDocumentOnly) {
    EXPECT_EQ(Dump(dataDir, true),
              "Lives\tint\t3\n"
              "Progress\tstring\t{\n"
              "  \"episodes\": [\n"
              "    {\n"
              "      \"id\": 1,\n"
              "      \"chapters\": [\n"
              "        2,\n"
              "        3\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"name\": \"Ann\"\n"
              "}\n");
    // The plain dump gives the document on one line as it was stored, so the indenting belongs to
    // the listing and does not change the store.
    EXPECT_EQ(Dump(dataDir),
              "Lives\tint\t3\n"
              "Progress\tstring\t{\"episodes\":[{\"id\":1,\"chapters\":[2,3]}],\"name\":\"Ann\"}\n");
}

}  // namespace
}  // namespace reelplay
