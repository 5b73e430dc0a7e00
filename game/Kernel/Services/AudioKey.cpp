/*
 * Turns audio keys into names and back for JSON data and error messages, with one table serving
 * both directions. The JSON traits use the same lookups as other callers, so a key is written only
 * when reading its text would give a key again.
 */
#include "game/Kernel/Services/AudioKey.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/json/JsonText.h"

namespace game {

namespace {

// The size is fixed: a sixteenth row does not compile, while a missing one would be filled in as
// Default with an empty name, which ParseAudioKey would match to empty text.
constexpr std::array<std::pair<AudioKey, std::string_view>, 15> Names{{
    {AudioKey::Default, "Default"},
    {AudioKey::BackMusic, "BackMusic"},
    {AudioKey::ButtonClick, "ButtonClick"},
    {AudioKey::CloseWindow, "CloseWindow"},
    {AudioKey::Episode1, "Episode1"},
    {AudioKey::Episode1Gameplay, "Episode1Gameplay"},
    {AudioKey::Episode2, "Episode2"},
    {AudioKey::Episode2Gameplay, "Episode2Gameplay"},
    {AudioKey::Episode3, "Episode3"},
    {AudioKey::Episode3Gameplay, "Episode3Gameplay"},
    {AudioKey::Episode4, "Episode4"},
    {AudioKey::Episode4Gameplay, "Episode4Gameplay"},
    {AudioKey::Tap, "Tap"},
    {AudioKey::Popup, "Popup"},
    {AudioKey::Win, "Win"},
}};

}  // namespace

std::string AudioKeyName(AudioKey key) {
    for (const auto& [value, name] : Names)
        if (value == key) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(key));
}

std::optional<AudioKey> ParseAudioKey(std::string_view name) {
    for (const auto& [value, text] : Names)
        if (text == name) return value;
    return std::nullopt;
}

std::string AudioKeyNames() {
    std::string names;
    for (const auto& [value, name] : Names) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

}  // namespace game

std::string engine::json::Traits<game::AudioKey>::Expected() {
    return "an AudioKey name (" + game::AudioKeyNames() + ")";
}

void engine::json::Traits<game::AudioKey>::Write(nlohmann::ordered_json& out, const game::AudioKey& key) {
    // AudioKeyName turns a value outside the table, say 99, into "99", which ParseAudioKey does
    // not find, so this throws before out is touched.
    if (!game::ParseAudioKey(game::AudioKeyName(key)))
        throw std::invalid_argument("cannot write " + game::AudioKeyName(key) + ", which names no AudioKey");
    out = game::AudioKeyName(key);
}

void engine::json::Traits<game::AudioKey>::Read(const nlohmann::ordered_json& in, game::AudioKey& key) {
    const auto parsed = in.is_string() ? game::ParseAudioKey(in.get_ref<const std::string&>()) : std::nullopt;
    // A number is refused even when it equals a key's value, and key stays unchanged on failure.
    if (!parsed) throw std::invalid_argument("expected " + Expected() + ", found " + DescribeJsonValue(in));
    key = *parsed;
}
