/*
 * Loads the lobby behind the loading screen and opens the main menu on it. Enter only starts the
 * load and returns; OnLoaded does the rest from the load's continuation. A progress must have been
 * set by then, since informing the readers throws without one.
 */
#include "game/Kernel/GameStateMachine/State/MainMenuState.h"

#include "engine/core/Engine.h"
#include "engine/views/ViewManager.h"
#include "game/Kernel/GameStateMachine/State/ProgressReaders.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

void MainMenuState::Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader, ILoadingScreen& loadingScreen,
                   MainSettings& mainSettings, IProgressProcessor& progressProcessor,
                   IPersistantProgressService& progressService, engine::Engine& engine) {
    _gameFsm = &gameFsm;
    _sceneLoader = &sceneLoader;
    _loadingScreen = &loadingScreen;
    _mainSettings = &mainSettings;
    _progressProcessor = &progressProcessor;
    _progressService = &progressService;
    _engine = &engine;
}

void MainMenuState::Enter() {
    _loadingScreen->Show(false);
    // Emptied before the load starts, so that readers of the previous scene are not informed and
    // those the new scene registers are kept.
    _progressProcessor->Cleanup();
    // The state object may be gone when the load ends (a later change replaced it); the continuation
    // works on copies of what it needs.
    MainMenuState copy = *this;
    // The lambda is mutable because OnLoaded is not const and is called on the captured copy.
    _sceneLoader->LoadAsync(_mainSettings->lobbySceneName, false).Then([copy]() mutable { copy.OnLoaded(); }).Done();
}

void MainMenuState::OnLoaded() {
    engine::ViewManager* views = engine::ViewManager::Find(*_engine);
    // A missing view manager is only logged, so the steps below still run and the screen is
    // hidden.
    if (views) views->Show("Lobby", "MainMenu", false);
    else _engine->GetLog().Error("The lobby has no view manager: the main menu cannot be shown");
    InformPlayerProgressReaders(*_progressProcessor, *_progressService);
    // Comes last, so the readers have their progress before the lobby is uncovered.
    _loadingScreen->Hide(false);
}

}  // namespace game
