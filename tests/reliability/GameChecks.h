#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace reliability {

class GameUnderTest;

// What must hold after every action: nothing logged as an error or an exception (none is expected of
// the shipped content, whatever the player does), the state machine in one of the states the game
// enters and, within a while, in the scene that state shows, and the store readable, in memory and on
// disk: every entry reads back as its type, and the stored progress document parses.
class GameChecks {
public:
    // The longest a state may take to reach its scene (a gameplay scene loads in about a second).
    static constexpr double kSettleSeconds = 15;

    GameChecks(GameUnderTest& game, std::string lobbyScene, std::string gameplayScene);

    // The first thing that does not hold, or nullopt; the log seen is then forgotten.
    std::optional<std::string> Run();

    std::int64_t Passed() const { return _passed; }
    // Warnings logged, by their text up to the first colon (expected: a store read of another type,
    // a missing sound device, and so on are counted, not failed).
    const std::map<std::string, std::int64_t>& Warnings() const { return _warnings; }

    // The problem of one store's entries and progress document, or nullopt; `which` names the store.
    static std::optional<std::string> CheckStore(const engine::PreferenceStore& store,
                                                 const std::string& which);

private:
    std::optional<std::string> CheckLog();
    std::optional<std::string> CheckState();
    std::optional<std::string> CheckStores();

    GameUnderTest& _game;
    std::string _lobbyScene;
    std::string _gameplayScene;
    double _unsettledSince = -1;
    std::int64_t _passed = 0;
    std::map<std::string, std::int64_t> _warnings;
};

}  // namespace reliability
