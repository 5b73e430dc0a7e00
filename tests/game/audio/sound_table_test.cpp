/*
 * Checks that a sound table is read from JSON into rows and mixer settings, and that bad input
 * ends in an exception whose text leads to the spot. Parse takes the text and a name to use in
 * messages, while Load reads a file and uses its path as that name. MakeMixer then turns the
 * table's parameter names into a master group with music and effects below it. The last test
 * covers the key names that the rows are written with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/json/Json.h"
#include "game/Kernel/Services/SoundTable.h"
#include "tests/engine/audio/WavFile.h"

namespace game {
namespace {

using ::testing::HasSubstr;

TEST(SoundTable, ReadsRowsInOrderWithDefaults) {
    const SoundTable table = SoundTable::Parse(R"({"sounds": [
        {"key": "BackMusic", "clip": "audio/music/back.ogg"},
        {"key": "Episode4Gameplay", "clip": "audio/music/ep4.ogg"},
        {"key": "BackMusic", "clip": "audio/music/again.ogg"}]})",
                                               "sounds.json");
    ASSERT_EQ(table.sounds.size(), 3u);
    EXPECT_EQ(table.sounds[0].key, AudioKey::BackMusic);
    EXPECT_EQ(table.sounds[1].key, AudioKey::Episode4Gameplay);
    // The third row repeats the key of the first. Both stay in the table, in file order, so a
    // reader of the rows must expect duplicates.
    EXPECT_EQ(table.sounds[2].clip, "audio/music/again.ogg");
    // The text sets none of these four members, so the values come from the table's own defaults.
    EXPECT_EQ(table.masterVolumeKey, "MasterVolume");
    EXPECT_EQ(table.musicVolumeKey, "MusicVolume");
    EXPECT_EQ(table.sfxVolumeKey, "SFXVolume");
    EXPECT_EQ(table.multiplier, 25.0f);

    // Keys are written by name too.
    EXPECT_THAT(engine::json::ToJsonText(table),
                HasSubstr(R"({"key":"Episode4Gameplay","clip":"audio/music/ep4.ogg"})"));
}

TEST(SoundTable, BadTablesNameTheFileAndTheMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a fragment of the full text. Paths count rows from zero, so /sounds/1/key is
    // the second row's key. In the last case the text gives no musicVolumeKey, and the clash is
    // with that member's default, MusicVolume.
    const Case cases[] = {
        {R"({"sounds": [)", "Sound table 'sounds.json': "},
        {R"({"multiplier": 25})", "/sounds: missing required member"},
        {R"([])", "(root): expected an object"},
        {R"({"sounds": [{"key": "BackMusic", "clip": "a.ogg"}, {"key": "Backmusic", "clip": "b.ogg"}]})",
         "/sounds/1/key: expected an AudioKey name (Default, BackMusic,"},
        {R"({"sounds": [{"key": 1, "clip": "a.ogg"}]})", "/sounds/0/key: expected an AudioKey name"},
        {R"({"sounds": [{"key": "BackMusic"}]})",
         "/sounds/0/clip: missing required member, expected a string"},
        {R"({"sounds": [{"key": "BackMusic", "clip": ""}]})", "/sounds/0/clip: expected a content path"},
        {R"({"sounds": [{"key": "BackMusic", "clip": 3}]})",
         "/sounds/0/clip: expected a string, found the number 3"},
        {R"({"multiplier": "loud", "sounds": []})", "/multiplier: expected a number"},
        {R"({"musicVolumeKey": "", "sounds": []})", "/musicVolumeKey: expected a mixer parameter name"},
        {R"({"sfxVolumeKey": "MusicVolume", "sounds": []})", "/sfxVolumeKey: names the same parameter"},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to a failure's output, since the cases share the same check lines.
        SCOPED_TRACE(c.text);
        try {
            SoundTable::Parse(c.text, "sounds.json");
            // Reached when Parse returns instead of throwing; it records the failure and the loop
            // goes on with the next case.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("Sound table 'sounds.json': "));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(SoundTable, LoadsFromAFile) {
    engine::test::TempFolder folder("sound-table");
    const auto file = folder.Path() / "sounds.json";
    // Nothing has been written yet, so this first Load has to fail at opening the file, before any
    // parsing.
    try {
        SoundTable::Load(file);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Sound table '" + file.string() + "' cannot be opened"));
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // Load below sees the whole text.
    std::ofstream(file)
        << R"({"sounds": [{"key": "ButtonClick", "clip": "audio/click.ogg"}], "multiplier": 20})";
    const SoundTable table = SoundTable::Load(file);
    ASSERT_EQ(table.sounds.size(), 1u);
    EXPECT_EQ(table.sounds[0].key, AudioKey::ButtonClick);
    EXPECT_EQ(table.multiplier, 20.0f);

    // Opening the stream again empties the file, so this table replaces the good one. Its key is
    // not a known name, and the error must carry the full path.
    std::ofstream(file) << R"({"sounds": [{"key": "Click", "clip": "audio/click.ogg"}]})";
    try {
        SoundTable::Load(file);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Sound table '" + file.string() + "': /sounds/0/key"));
    }
}

TEST(SoundTable, MakesTheMixerItsNamesDescribe) {
    SoundTable table;
    // Just the music name is changed, which shows that the other two groups keep their defaults.
    table.musicVolumeKey = "Tracks";
    auto mixer = table.MakeMixer();
    const engine::AudioMixerGroup* music = mixer->FindGroup(SoundTable::MusicGroup);
    const engine::AudioMixerGroup* effects = mixer->FindGroup(SoundTable::SfxGroup);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(music->Parameter(), "Tracks");
    EXPECT_EQ(effects->Parameter(), "SFXVolume");
    ASSERT_EQ(music->Parent(), effects->Parent());
    EXPECT_EQ(music->Parent()->Parameter(), "MasterVolume");

    // Volumes are in decibels: -20 dB is a factor of 10^(-20/20) = 0.1. Music passes its own group
    // and the master, 0.1 * 0.1 = 0.01, while effects pass the master alone, 0.1.
    mixer->SetFloat("MasterVolume", -20.0f);
    mixer->SetFloat("Tracks", -20.0f);
    EXPECT_NEAR(mixer->GainOf(*music), 0.01f, 1e-6f);
    EXPECT_NEAR(mixer->GainOf(*effects), 0.1f, 1e-6f);
}

TEST(AudioKey, NamesRoundTrip) {
    // The values 0 to 14 have names that parse back to the same key. 15 has none and is printed as
    // its number.
    for (std::int32_t value = 0; value <= 14; ++value) {
        const auto key = static_cast<AudioKey>(value);
        EXPECT_EQ(ParseAudioKey(AudioKeyName(key)), key) << value;
    }
    EXPECT_EQ(AudioKeyName(AudioKey::Episode2Gameplay), "Episode2Gameplay");
    EXPECT_EQ(AudioKeyName(static_cast<AudioKey>(15)), "15");
    // Names are matched with their case, and an unknown one gives an empty optional, not an
    // exception.
    EXPECT_EQ(ParseAudioKey("backmusic"), std::nullopt);
}

}  // namespace
}  // namespace game
