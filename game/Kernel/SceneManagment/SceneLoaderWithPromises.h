#pragma once

#include <memory>
#include <string>

#include "engine/di/ITickable.h"
#include "engine/promise/PromiseTimer.h"
#include "game/Kernel/SceneManagment/ISceneLoader.h"

namespace engine {
class Engine;
}

namespace game {

// Loads scenes in single mode and turns the engine's load operation into a promise, driven by a
// frame-ticked promise timer.
class SceneLoaderWithPromises final : public ISceneLoader, public engine::ITickable {
public:
    void Construct(engine::Engine& engine) { _engine = &engine; }

    void Initialize() override;
    void Tick() override;
    void Dispose() override {}

    engine::Promise<void> LoadAsync(const std::string& sceneName, bool doubleLoadCheck) override;
    engine::Promise<void> LoadAsync(int sceneId, bool doubleLoadCheck) override;

private:
    engine::Engine* _engine = nullptr;
    std::unique_ptr<engine::PromiseTimer> _promiseTimer;
};

}  // namespace game
