#include "game/Kernel/GameStateMachine/State/BootstrapState.h"

#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/promise/Promise.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/SceneManagment/ILoadingScreen.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"

namespace game {

namespace {

std::string Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return engine::DescribeException(error);
    }
}

}  // namespace

void BootstrapState::Construct(StateMachine<GameState>& gameFsm, ILoadingScreen& loadingScreen,
                               ISceneLoader& sceneLoader, IProgressProcessor& progressProcessor,
                               MainSettings& mainSettings, engine::Log& log) {
    _gameFsm = &gameFsm;
    _loadingScreen = &loadingScreen;
    _sceneLoader = &sceneLoader;
    _progressProcessor = &progressProcessor;
    _mainSettings = &mainSettings;
    _log = &log;
}

void BootstrapState::Initialize() {
    engine::Log* log = _log;
    _unhandledErrors =
        engine::PromiseUnhandledException().Add([log](std::exception_ptr error) { log->Exception(error); });
}

void BootstrapState::Dispose() {
    // The event outlives the engine whose log it writes to; let go when the project context ends.
    if (_unhandledErrors) engine::PromiseUnhandledException().Remove(_unhandledErrors);
    _unhandledErrors = 0;
}

void BootstrapState::Enter() {
    _loadingScreen->Show(true);
    _progressProcessor->Cleanup();
    engine::Log* log = _log;
    StateMachine<GameState>* fsm = _gameFsm;
    ILoadingScreen* screen = _loadingScreen;
    _sceneLoader->LoadAsync(_mainSettings->firstSceneName, true)
        .Progress([log](float progress) { log->Info(engine::json::FloatToText(progress)); })
        .Then([fsm] { fsm->ChangeState(GameState::LoadProgress); })
        .Catch([screen](std::exception_ptr error) {
            // Nothing after boot can run without the first scene and a progress: leave the cover up with
            // the reason, and pass the error on to the unhandled-error log.
            screen->ShowFailure("The game cannot start:\n" + Reason(error));
            std::rethrow_exception(error);
        })
        .Done();
}

}  // namespace game
