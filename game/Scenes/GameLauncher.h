#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AssetDatabase;
class Engine;
}  // namespace engine

namespace game {

struct GameSettingsInstaller;
class Game;

// Composes the game on an engine: loads the authored settings and sound table, registers the scenes,
// loads the start scene and starts the project-wide context, whose Game enters the first state.
class GameLauncher {
public:
    static constexpr const char* kSettingsAsset = "settings/game-settings.json";
    static constexpr const char* kSoundTable = "audio/sounds.json";

    GameLauncher(engine::Engine& engine, std::filesystem::path contentDir);
    GameLauncher(const GameLauncher&) = delete;
    GameLauncher& operator=(const GameLauncher&) = delete;
    ~GameLauncher();

    // Plays `sceneName` (a gameplay scene) in place of the settings' game scene, for this run only; empty
    // keeps the settings' one. Given before Start.
    void SetGameSceneOverride(std::string sceneName) { _gameSceneOverride = std::move(sceneName); }

    // Throws what the authored data or the container throw, naming the file or binding at fault.
    void Start();

    engine::AssetDatabase& Assets() { return *_assets; }
    const std::filesystem::path& ContentDir() const { return _contentDir; }
    // Reads the content again once the game runs: the settings, the sound table's clips and the
    // authored episodes (brought into the live progress, keeping what the player did). The scenes
    // shown are not touched; whoever calls this rebuilds them. Throws what the reading throws.
    void ReloadContent();
    // The state machine, once the game runs; nullptr before.
    Game* GetGame() const { return _game; }
    // The state machine's current state, once the game runs.
    std::optional<std::string> CurrentStateName() const;
    // The sound-table key of the music playing now ("Episode1Gameplay"); nullopt when none plays.
    std::optional<std::string> CurrentMusicName() const;

private:
    void BuildProjectContext();

    engine::Engine& _engine;
    std::filesystem::path _contentDir;
    std::unique_ptr<engine::AssetDatabase> _assets;
    std::shared_ptr<GameSettingsInstaller> _settings;
    Game* _game = nullptr;
    std::string _gameSceneOverride;
};

}  // namespace game
