#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/json/JsonTraits.h"
#include "game/Kernel/Services/SoundTableEntry.h"

namespace game {

// The audio service's authored data, as a JSON file:
//   {"multiplier": 25, "sounds": [{"key": "BackMusic", "clip": "audio/music/back.ogg"}, ...]}
// Only "sounds" is required; the parameter names (three different ones) and the multiplier default
// to the service's.
// Rows keep their order: with two rows for one key, the first wins.
struct SoundTable {
    std::string masterVolumeKey = "MasterVolume";
    std::string musicVolumeKey = "MusicVolume";
    std::string sfxVolumeKey = "SFXVolume";
    float multiplier = 25.0f;
    std::vector<SoundTableEntry> sounds;

    template <class V>
    void Fields(V& v) {
        v("masterVolumeKey", masterVolumeKey);
        v("musicVolumeKey", musicVolumeKey);
        v("sfxVolumeKey", sfxVolumeKey);
        v("multiplier", multiplier);
        v("sounds", sounds, engine::json::Required);
    }

    // Group names of the mixer MakeMixer builds.
    static constexpr std::string_view MasterGroup = "Master";
    static constexpr std::string_view MusicGroup = "Music";
    static constexpr std::string_view SfxGroup = "SFX";

    // Throws std::runtime_error naming `sourceName` and the JSON pointer of the first problem.
    static SoundTable Parse(std::string_view text, const std::string& sourceName);
    // Reads and parses the file; errors name it.
    static SoundTable Load(const std::filesystem::path& file);

    // A mixer with the three parameters at 0 dB, a group Master driven by the master parameter, and
    // groups Music and SFX below it, driven by the music and effects parameters. Throws
    // std::invalid_argument for parameter names that Parse would refuse.
    std::shared_ptr<engine::AudioMixer> MakeMixer() const;
};

}  // namespace game
