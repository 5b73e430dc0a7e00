/*
 * Runs the sequence shared by the scene-loading states, from covering the screen to calling the
 * derived class's step once the scene is in place. Derived classes supply the scene name and a
 * plain function, which receives the services as an argument and so needs no state object.
 */
#include "game/Kernel/GameStateMachine/State/SceneLoadingState.h"

#include <stdexcept>

#include "engine/promise/Promise.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

void SceneStateServices::InformPlayerProgressReaders() const {
    auto progress = progressService->Progress();
    if (!progress)
        throw std::logic_error("the scene's readers were to be informed before any progress was loaded");
    for (IReadPlayerProgress* reader : progressProcessor->ProgressReaders()) reader->ReadProgress(*progress);
}

void SceneLoadingState::Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader,
                                  ILoadingScreen& loadingScreen, MainSettings& mainSettings,
                                  IProgressProcessor& progressProcessor,
                                  IPersistantProgressService& progressService, engine::Engine& engine) {
    // Filled by position, so this list must keep the field order of SceneStateServices.
    _services = {&gameFsm,           &sceneLoader,     &loadingScreen, &mainSettings,
                 &progressProcessor, &progressService, &engine};
}

void SceneLoadingState::Enter() {
    _services.loadingScreen->Show(false);
    _services.progressProcessor->Cleanup();
    SceneStateServices services = _services;
    // The virtual call is made now, while the object is sure to exist; the continuation keeps just
    // the returned pointer.
    LoadedStep onLoaded = OnLoaded();
    // A failed load skips the loaded step, so whatever that step does to uncover the screen does
    // not happen.
    _services.sceneLoader->LoadAsync(SceneName(*_services.mainSettings), false)
        .Then([services, onLoaded] { onLoaded(services); })
        .Done();
}

}  // namespace game
