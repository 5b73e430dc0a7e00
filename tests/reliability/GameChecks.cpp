/*
 * Checks a running game after each action and returns the first problem as text. Run goes through
 * the log, the state machine and the preference stores in that order. CheckLog empties the log and
 * counts warnings, CheckState allows a limited time for a state to reach its scene, and
 * CheckStores applies CheckStore to the live store and then to its file. The warning counts, the
 * passed count and the start of an unsettled period persist between runs, so one GameChecks object
 * has to serve a whole session.
 */
#include "tests/reliability/GameChecks.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/DataExtensions.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"
#include "tests/reliability/GameUnderTest.h"

namespace reliability {
namespace {

// The states the game enters and rests in, and those it only passes through (start-up, a gameplay
// scene loading). OpenStory is never entered; None or an unnamed value is no state at all.
const std::set<std::string> kRestingStates{"MainMenu", "Chapter", "GameplayState"};
const std::set<std::string> kPassingStates{"Bootstrap", "LoadProgress", "PrepareTap"};

template <typename T>
std::optional<T> Parse(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" parses, while "12x", " 12" and an empty text do not.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> CheckEntry(const engine::PreferenceStore& store,
                                      const engine::PreferenceEntry& entry) {
    if (entry.type == "int") {
        const auto listed = Parse<std::int64_t>(entry.value);
        // The default always differs from the listed value (2 for a listed 1, otherwise 1), so a
        // read that falls back to it cannot pass for a match.
        if (!listed || store.GetInt(entry.key, *listed == 1 ? 2 : 1) != *listed)
            return "reads back other than its listing " + entry.value;
    } else if (entry.type == "float") {
        const auto listed = Parse<double>(entry.value);
        // NaN as the default makes the comparison below false, and its negation turns a failed
        // read into a problem.
        const float read = store.GetFloat(entry.key, std::nanf(""));
        // The tolerance is 1e-6 up to a magnitude of 1 and grows with the value beyond that: a
        // listed 1000 may differ by 0.001, which leaves room for float rounding.
        if (!listed ||
            !(std::abs(static_cast<double>(read) - *listed) <= 1e-6 * std::max(1.0, std::abs(*listed))))
            return "reads back other than its listing " + entry.value;
    } else if (entry.type == "string") {
        if (!store.HasKey(entry.key) || store.GetString(entry.key) != entry.value)
            return "reads back other than its listing";
    } else {
        return "has the type '" + entry.type + "'";
    }
    return std::nullopt;
}

std::string Kind(const std::string& message) {
    // Without a colon find gives npos, and the minimum cuts the text at 80 characters, which also
    // bounds the map's keys.
    return message.substr(0, std::min(message.find(':'), std::size_t{80}));
}

}  // namespace

GameChecks::GameChecks(GameUnderTest& game, std::string lobbyScene, std::string gameplayScene)
    : _game(game), _lobbyScene(std::move(lobbyScene)), _gameplayScene(std::move(gameplayScene)) {}

std::optional<std::string> GameChecks::Run() {
    // The log comes first, so anything the later checks cause to be logged is left for the next
    // Run.
    for (auto check : {&GameChecks::CheckLog, &GameChecks::CheckState, &GameChecks::CheckStores}) {
        if (std::optional<std::string> problem = (this->*check)()) return problem;
        // Counts single checks, not runs: a run without problems adds 3, one that fails in
        // CheckState adds 1.
        ++_passed;
    }
    return std::nullopt;
}

std::optional<std::string> GameChecks::CheckLog() {
    engine::MemoryLogSink& log = _game.LogEntries();
    std::string errors;
    for (const engine::LogEntry& entry : log.Entries()) {
        if (entry.level == engine::LogLevel::Warning) ++_warnings[Kind(entry.message)];
        if (entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Exception)
            errors += std::string(errors.empty() ? "" : "\n  ") +
                      std::string(engine::LogLevelName(entry.level)) + ": " + entry.message;
    }
    // Cleared even when errors were found, so the same entry is not reported or counted twice.
    log.Clear();
    if (errors.empty()) return std::nullopt;
    return "logged:\n  " + errors;
}

std::optional<std::string> GameChecks::CheckState() {
    const std::optional<std::string> state = _game.Launcher().CurrentStateName();
    if (!state) return "no state machine runs";
    const bool resting = kRestingStates.contains(*state);
    if (!resting && !kPassingStates.contains(*state)) return "the state machine is in the state " + *state;
    // Every state but GameplayState belongs to the lobby scene, the passing ones included.
    const std::string& wanted = *state == "GameplayState" ? _gameplayScene : _lobbyScene;
    std::string loaded;
    bool shown = false;
    for (const auto& scene : _game.Engine().Scenes().LoadedScenes()) {
        loaded += (loaded.empty() ? "'" : ", '") + scene->Name() + "'";
        shown = shown || scene->Name() == wanted;
    }
    const double now = _game.Engine().GetTime().time;
    // A passing state never ends the wait, even with its scene loaded, so a game stuck in one is
    // reported as well.
    if (resting && shown) {
        _unsettledSince = -1;
        return std::nullopt;
    }
    // Set when the wait begins and kept through state changes until a resting state shows its
    // scene; -1 means settled. With a wait from 100 s, the check at 115 s still passes and one at
    // 116 s fails with "16 s".
    if (_unsettledSince < 0) _unsettledSince = now;
    if (now - _unsettledSince <= kSettleSeconds) return std::nullopt;
    return "the state " + *state + " has not shown its scene '" + wanted + "' for " +
           std::to_string(static_cast<int>(now - _unsettledSince)) +
           " s (loaded: " + (loaded.empty() ? "none" : loaded) + ")";
}

std::optional<std::string> GameChecks::CheckStores() {
    const engine::PreferenceStore& live = _game.Engine().Prefs();
    if (std::optional<std::string> problem = CheckStore(live, "the live store")) return problem;
    // A store without a path has no file to compare, so the live check is enough.
    if (live.Path().empty()) return std::nullopt;
    try {
        // A log of its own, so that messages from opening the file do not land in the game's log
        // and fail the next CheckLog.
        engine::Log quiet;
        // Opened afresh to read what is really on disk, and read-only so that the check cannot
        // alter the game's file.
        const engine::PreferenceStore disk(live.Path(), quiet, engine::PreferenceStore::Access::ReadOnly);
        return CheckStore(disk, "the store file");
    } catch (const std::exception& e) {
        return std::string("the store file cannot be read: ") + e.what();
    }
}

std::optional<std::string> GameChecks::CheckStore(const engine::PreferenceStore& store,
                                                  const std::string& which) {
    for (const engine::PreferenceEntry& entry : store.Entries())
        if (std::optional<std::string> problem = CheckEntry(store, entry))
            return which + ": the key '" + entry.key + "' " + *problem;
    const std::string key(game::SaveLoadToPreferencesService::_progressKey);
    // No stored progress is valid, as before a first save; once the key exists, the document must
    // parse and hold at least one episode.
    if (!store.HasKey(key)) return std::nullopt;
    try {
        const auto progress =
            game::DataExtensions::ToDeserialized<game::PlayerProgress>(store.GetString(key));
        if (progress.episodes.empty()) return which + ": the progress document holds no episode";
    } catch (const std::exception& e) {
        return which + ": the progress document does not parse: " + e.what();
    }
    return std::nullopt;
}

}  // namespace reliability
