/*
 * Checks how won ids travel between the preference store and the registry, and how a wipe empties
 * the store. The registry reads its saved text, one id to a line, while the component is being
 * added, then appends the last game's id; CheckID answers from that list. A focus change or
 * destruction writes the list back, so preferences must be set before Registry() is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Collection/EnablerCollectionElements.h"
#include "game/DataStorage/DataClearing.h"
#include "tests/game/collection/CollectionFixture.h"

namespace collection_test {
namespace {

using game::EnablerCollectionElements;

class RegistryTest : public CollectionTest, public ::testing::Test {
protected:
    // Each call adds another object, so a second call acts like a later launch on the same store.
    EnablerCollectionElements& Registry() {
        return scene->CreateObject("Registry").AddComponent<EnablerCollectionElements>();
    }
    std::string Saved() { return engine.Prefs().GetString(EnablerCollectionElements::SAVE_NAME); }
};

TEST_F(RegistryTest, LoadingDropsEmptyLinesZerosAndRepeatsInFirstAppearanceOrder) {
    engine.Prefs().SetString(EnablerCollectionElements::SAVE_NAME, "123\n123\n0\n45\n\n");
    EXPECT_EQ(Registry().savedID, (std::vector<std::int32_t>{123, 45}));
}

TEST_F(RegistryTest, APieceThatIsNoDecimal32BitIntegerIsSkippedAndNamedTheRestKept) {
    // abc has no digits, 99999999999 is above the 32-bit maximum of 2147483647, and 1 2 has a
    // space inside, so reading just its leading 1 would be wrong.
    engine.Prefs().SetString(EnablerCollectionElements::SAVE_NAME, "7\nabc\n99999999999\n1 2\n8\n");
    EnablerCollectionElements& made = Registry();
    EXPECT_EQ(made.savedID, (std::vector<std::int32_t>{7, 8}));
    EXPECT_TRUE(log->Contains("\"abc\""));
    EXPECT_TRUE(log->Contains("\"99999999999\""));
    EXPECT_TRUE(log->Contains("\"1 2\""));
    engine.SetApplicationFocus(false);
    EXPECT_EQ(Saved(), "7\n8\n");
}

TEST_F(RegistryTest, TheLastGameIsAppendedWithoutChecksAndTheNextLoadDropsTheRepeat) {
    engine.Prefs().SetString(EnablerCollectionElements::SAVE_NAME, "231\n");
    engine.Prefs().SetString(EnablerCollectionElements::LAST_GAME_INFO, "231");
    EnablerCollectionElements& made = Registry();
    // One 231 comes from the saved text, the other from the last game. That key stays in the
    // store, so LoadLastCell adds a third.
    EXPECT_EQ(made.savedID, (std::vector<std::int32_t>{231, 231}));
    made.LoadLastCell();
    EXPECT_EQ(made.savedID, (std::vector<std::int32_t>{231, 231, 231}));
    engine.SetApplicationFocus(true);
    EXPECT_EQ(Saved(), "231\n231\n231\n");
    // With the key still set, the new registry would append 231 again and the list would have two
    // entries.
    engine.Prefs().DeleteKey(EnablerCollectionElements::LAST_GAME_INFO);
    EXPECT_EQ(Registry().savedID, (std::vector<std::int32_t>{231}));
}

TEST_F(RegistryTest, ABadLastGameAddsNothingAndIsNamed) {
    engine.Prefs().SetString(EnablerCollectionElements::LAST_GAME_INFO, "1,2,3");
    EXPECT_TRUE(Registry().savedID.empty());
    EXPECT_TRUE(log->Contains("LAST_GAME_INFO: \"1,2,3\""));
}

TEST_F(RegistryTest, LockRule) {
    EnablerCollectionElements& made = Registry();
    // True means locked; id 0 is open even with an empty list.
    EXPECT_FALSE(made.CheckID(0));
    EXPECT_TRUE(made.CheckID(7));
    made.savedID = {7};
    EXPECT_FALSE(made.CheckID(7));
    EXPECT_FALSE(made.CheckID(0));
    EXPECT_TRUE(made.CheckID(8));
}

TEST_F(RegistryTest, SavesOnEveryFocusChangeAndWhenDestroyedFlushingAtOnce) {
    EnablerCollectionElements& made = Registry();
    engine.SetApplicationFocus(false);
    // HasKey shows that a save took place although the list is empty.
    EXPECT_TRUE(engine.Prefs().HasKey(EnablerCollectionElements::SAVE_NAME));
    EXPECT_EQ(Saved(), "");
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());
    made.savedID = {123, 199, 231};
    engine.SetApplicationFocus(true);
    EXPECT_EQ(Saved(), "123\n199\n231\n");
    made.savedID.push_back(45);
    engine.Destroy(made.gameObject());
    Step();
    EXPECT_EQ(Saved(), "123\n199\n231\n45\n");
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());
}

TEST_F(RegistryTest, TheWipeDeletesEveryKeyOnceAndMarksTheStore) {
    engine::PreferenceStore& prefs = engine.Prefs();
    prefs.SetString("Progress", "{}");
    prefs.SetFloat("SettingsMusic", 0.3f);
    prefs.SetString(EnablerCollectionElements::SAVE_NAME, "111\n");
    prefs.SetInt(game::DataClearing::IS_FIRST_START, 7);  // anything but 1 wipes
    scene->CreateObject("Wipe").AddComponent<game::DataClearing>();
    // Four keys went in; the one left is the first-start mark.
    ASSERT_EQ(prefs.Entries().size(), 1u);
    EXPECT_EQ(prefs.GetInt(game::DataClearing::IS_FIRST_START), 1);
    EXPECT_FALSE(prefs.HasPendingChanges());

    prefs.SetString("Progress", "{}");
    scene->CreateObject("Wipe").AddComponent<game::DataClearing>();
    // With the mark at 1 nothing is wiped, so Progress and the mark remain.
    EXPECT_EQ(prefs.Entries().size(), 2u);
}

}  // namespace
}  // namespace collection_test
