/*
 * Picks a music track from a stored preference when the component starts. PlayEpisodeMusic finds
 * the audio service, takes the text before the first comma as a one-based episode id and plays the
 * matching entry of audioKeys. Each unusable input throws before the play call, and Start turns
 * the exception into a log entry.
 */
#include "game/AudioController/AudioController.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/Kernel/Services/AudioService.h"

namespace game {

namespace {

// A decimal 32-bit integer with an optional sign, white space around it allowed.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    // std::from_chars accepts a minus but no plus, so the plus is removed here; "+-5" would then
    // pass as -5 and has to be refused.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error covers missing digits and overflow; the end check refuses trailing text such as
    // "3x".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void AudioController::Start() {
    try {
        PlayEpisodeMusic();
    } catch (const std::exception& e) {
        engine().GetLog().Error("AudioController on '" + gameObject().Name() + "': " + e.what());
    }
}

void AudioController::PlayEpisodeMusic() {
    audioService = engine().Services().Find<AudioService>();
    if (!audioService) throw std::runtime_error("no AudioService is loaded");

    const std::string key(PLAYED_ID_EPISODE);
    engine::PreferenceStore& prefs = engine().Prefs();
    if (!prefs.HasKey(key)) throw std::runtime_error("nothing is stored under \"" + key + "\"");
    const std::string value = prefs.GetString(key);
    // "4,2,1" gives "4". Without a comma, find returns npos and the whole string is taken. The
    // view points into value, which must outlive it.
    const std::string_view first = std::string_view(value).substr(0, value.find(','));
    const auto id = ParseWholeNumber(first);
    if (!id)
        throw std::runtime_error("\"" + key + "\" holds '" + value + "', whose first field '" +
                                 std::string(first) + "' is not a whole number");
    // The lower bound is tested first, so the cast never sees a negative id. Id 3 plays entry 2.
    if (*id < 1 || static_cast<std::size_t>(*id) > audioKeys.size())
        throw std::runtime_error("\"" + key + "\" holds '" + value + "': episode " + std::to_string(*id) +
                                 " has no entry in audioKeys (" + std::to_string(audioKeys.size()) +
                                 " entries)");
    audioService->PlayMusic(audioKeys[static_cast<std::size_t>(*id - 1)]);
}

}  // namespace game
