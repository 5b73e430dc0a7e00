#include "engine/core/Engine.h"
#include "engine/views/ViewManager.h"
#include "game/Kernel/GameStateMachine/State/ChapterState.h"
#include "game/Kernel/GameStateMachine/State/MainMenuState.h"
#include "game/Kernel/GameStateMachine/State/PrepareTapGameState.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"

namespace game {

namespace {

engine::ViewManager& LobbyViews(const SceneStateServices& services) {
    engine::ViewManager* views = engine::ViewManager::Find(*services.engine);
    if (!views)
        throw std::runtime_error("the lobby scene '" + services.mainSettings->lobbySceneName +
                                 "' has no view manager");
    return *views;
}

}  // namespace

const std::string& MainMenuState::SceneName(const MainSettings& settings) const {
    return settings.lobbySceneName;
}

void MainMenuState::Loaded(const SceneStateServices& services) {
    LobbyViews(services).Show("Lobby", "MainMenu", false);
    services.InformPlayerProgressReaders();
    services.loadingScreen->Hide(false);
}

const std::string& ChapterState::SceneName(const MainSettings& settings) const {
    return settings.lobbySceneName;
}

void ChapterState::Loaded(const SceneStateServices& services) {
    // The readers come first, so the chapter panel holds the progress when its view is shown.
    services.InformPlayerProgressReaders();
    engine::ViewManager& views = LobbyViews(services);
    views.Hide("Lobby", "MainMenu", false);
    views.Show("Lobby", "Chapter", false);
    services.loadingScreen->Hide(false);
}

const std::string& PrepareTapGameState::SceneName(const MainSettings& settings) const {
    return settings.gameSceneName;
}

void PrepareTapGameState::Loaded(const SceneStateServices& services) {
    // The overlay stays up: the gameplay scene's video control fades it once its clips are set up.
    services.InformPlayerProgressReaders();
    services.gameFsm->ChangeState(GameState::GameplayState);
}

}  // namespace game
