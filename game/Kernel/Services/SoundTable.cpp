/*
 * Turns the JSON text of a sound table into a checked SoundTable and builds the mixer that its
 * parameter names describe. Load reads a file whole and hands the text to Parse, which binds the
 * fields, runs Check and rewraps a JsonError from either step as a std::runtime_error naming the
 * source. MakeMixer uses only the three parameter names, so the sound rows play no part in it.
 */
#include "game/Kernel/Services/SoundTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/Json.h"

namespace game {

namespace {

// What the record reader cannot see: text members that must not be empty.
void Check(const SoundTable& table) {
    auto fail = [](const std::string& pointer, const std::string& detail) {
        throw engine::json::JsonError(pointer, detail);
    };
    if (table.masterVolumeKey.empty())
        fail("/masterVolumeKey", "expected a mixer parameter name, found an empty string");
    if (table.musicVolumeKey.empty())
        fail("/musicVolumeKey", "expected a mixer parameter name, found an empty string");
    if (table.sfxVolumeKey.empty())
        fail("/sfxVolumeKey", "expected a mixer parameter name, found an empty string");
    // One parameter driving two groups would move both with one slider.
    if (table.musicVolumeKey == table.masterVolumeKey)
        fail("/musicVolumeKey",
             "names the same parameter as masterVolumeKey ('" + table.masterVolumeKey + "')");
    // The names compared include the defaults: a file that gives only sfxVolumeKey, as
    // "MusicVolume", is refused here although it never mentions musicVolumeKey.
    if (table.sfxVolumeKey == table.masterVolumeKey || table.sfxVolumeKey == table.musicVolumeKey)
        fail("/sfxVolumeKey", "names the same parameter as another key ('" + table.sfxVolumeKey + "')");
    // Pointers count rows from 0, so an empty clip in the second row is reported at
    // /sounds/1/clip.
    for (std::size_t i = 0; i < table.sounds.size(); ++i)
        if (table.sounds[i].clip.empty())
            fail("/sounds/" + std::to_string(i) + "/clip", "expected a content path, found an empty string");
}

}  // namespace

SoundTable SoundTable::Parse(std::string_view text, const std::string& sourceName) {
    try {
        SoundTable table = engine::json::FromJsonText<SoundTable>(text);
        Check(table);
        return table;
    } catch (const engine::json::JsonError& e) {
        throw std::runtime_error("Sound table '" + sourceName + "': " + e.what());
    }
}

SoundTable SoundTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Sound table '" + file.string() + "' cannot be opened");
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, and goes to Parse as an empty string.
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Sound table '" + file.string() + "' cannot be read");
    return Parse(text.str(), file.string());
}

std::shared_ptr<engine::AudioMixer> SoundTable::MakeMixer() const {
    auto mixer = std::make_shared<engine::AudioMixer>("Main");
    mixer->ExposeParameter(masterVolumeKey);
    mixer->ExposeParameter(musicVolumeKey);
    mixer->ExposeParameter(sfxVolumeKey);
    // Master is added first because the two groups below take its address as their parent.
    const engine::AudioMixerGroup& master = mixer->AddGroup(std::string(MasterGroup), masterVolumeKey);
    mixer->AddGroup(std::string(MusicGroup), musicVolumeKey, &master);
    mixer->AddGroup(std::string(SfxGroup), sfxVolumeKey, &master);
    return mixer;
}

}  // namespace game
