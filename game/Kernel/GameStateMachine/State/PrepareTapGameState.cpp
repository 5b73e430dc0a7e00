/*
 * Loads the gameplay scene behind the loading screen, gives its readers the live progress and
 * moves on to GameplayState. Neither this state nor GameplayState hides the screen.
 */
#include "game/Kernel/GameStateMachine/State/PrepareTapGameState.h"

#include "engine/core/Engine.h"
#include "game/Kernel/GameStateMachine/State/ProgressReaders.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

void PrepareTapGameState::Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader, ILoadingScreen& loadingScreen,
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

void PrepareTapGameState::Enter() {
    _loadingScreen->Show(false);
    // Must precede the load: clearing later would also drop the readers that the new scene
    // registers.
    _progressProcessor->Cleanup();
    // The state object may be gone when the load ends (a later change replaced it); the continuation
    // works on copies of what it needs.
    PrepareTapGameState copy = *this;
    _sceneLoader->LoadAsync(_mainSettings->gameSceneName, false).Then([copy]() mutable { copy.OnLoaded(); }).Done();
}

void PrepareTapGameState::OnLoaded() {
    // Informed before the change, so that GameplayState begins with its readers filled; if no
    // progress is set this throws and the state stays PrepareTap.
    InformPlayerProgressReaders(*_progressProcessor, *_progressService);
    // Runs on the continuation's own copy, so the machine may destroy the original state object
    // during this call.
    _gameFsm->ChangeState(GameState::GameplayState);
}

}  // namespace game
