#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonTraits.h"

namespace game {

// The game's music tracks and effects; the sound table maps each to a clip.
enum class AudioKey : std::int32_t {
    Default = 0,
    BackMusic = 1,
    ButtonClick = 2,
    CloseWindow = 3,
    Episode1 = 4,
    Episode1Gameplay = 5,
    Episode2 = 6,
    Episode2Gameplay = 7,
    Episode3 = 8,
    Episode3Gameplay = 9,
    Episode4 = 10,
    Episode4Gameplay = 11,
    // Effects of the game's own: every tap or drag step of the tap game, a popup coming up, a win.
    Tap = 12,
    Popup = 13,
    Win = 14,
};

// "BackMusic"; the number for a value that names no key.
std::string AudioKeyName(AudioKey key);
// The key of that exact name.
std::optional<AudioKey> ParseAudioKey(std::string_view name);
// "Default, BackMusic, ..., Episode4Gameplay", for error messages.
std::string AudioKeyNames();

}  // namespace game

// Authored data names keys by name.
template <>
struct engine::json::Traits<game::AudioKey> {
    static std::string Expected();
    static void Write(nlohmann::ordered_json& out, const game::AudioKey& key);
    static void Read(const nlohmann::ordered_json& in, game::AudioKey& key);
};
