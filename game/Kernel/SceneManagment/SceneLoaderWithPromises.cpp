/*
 * Turns a scene load into a promise by polling. LoadAsync starts the engine's operation and gives
 * the timer a condition to wait for, and Tick drives that timer with the frame time. Initialize
 * creates the timer, so it must run before a real load.
 */
#include "game/Kernel/SceneManagment/SceneLoaderWithPromises.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace game {

void SceneLoaderWithPromises::Initialize() {
    _promiseTimer = std::make_unique<engine::PromiseTimer>();
}

void SceneLoaderWithPromises::Tick() {
    if (_promiseTimer) _promiseTimer->Update(_engine->GetTime().deltaTime);
}

engine::Promise<void> SceneLoaderWithPromises::LoadAsync(const std::string& sceneName, bool doubleLoadCheck) {
    engine::Promise<void> promise;
    // This shortcut comes before the timer check, so it also works when Initialize has not run
    // yet.
    if (doubleLoadCheck && _engine->Scenes().ActiveSceneName() == sceneName) {
        promise.ReportProgress(1);
        promise.Resolve();
        return promise;
    }
    if (!_promiseTimer)
        throw std::logic_error("the scene loader was asked to load '" + sceneName +
                               "' before it was initialised");
    auto operation = _engine->Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    // The condition keeps the operation alive for as long as the wait runs.
    _promiseTimer
        ->WaitUntil([operation, promise](const engine::TimeData&) mutable {
            // The rethrown error ends the wait as failed, and the second handler below passes it
            // on by rejecting the caller's promise.
            if (operation->Error()) std::rethrow_exception(operation->Error());
            // Reported before the done check, so the last progress value goes out before the
            // promise resolves.
            promise.ReportProgress(operation->Progress());
            return operation->IsDone();
        })
        .Then([promise]() mutable { promise.Resolve(); },
              [promise](std::exception_ptr error) mutable { promise.Reject(error); });
    return promise;
}

engine::Promise<void> SceneLoaderWithPromises::LoadAsync(int sceneId, bool doubleLoadCheck) {
    // The build list holds scene names, so the double-load check compares names here too.
    std::string path;
    try {
        path = _engine->Scenes().ScenePathByBuildIndex(sceneId);
    } catch (...) {
        // A failed index lookup reaches the caller as a rejected promise, not as an exception.
        return engine::Promise<void>::Rejected(std::current_exception());
    }
    return LoadAsync(path, doubleLoadCheck);
}

}  // namespace game
