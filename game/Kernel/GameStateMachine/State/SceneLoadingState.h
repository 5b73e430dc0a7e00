#pragma once

#include <string>

#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace engine {
class Engine;
}

namespace game {

class ILoadingScreen;
class ISceneLoader;
class IProgressProcessor;
class IPersistantProgressService;
struct MainSettings;

// What the scene-loading states work with. The load's continuation gets a copy: the state object that
// started the load may be gone by the time it ends.
struct SceneStateServices {
    StateMachine<GameState>* gameFsm = nullptr;
    ISceneLoader* sceneLoader = nullptr;
    ILoadingScreen* loadingScreen = nullptr;
    MainSettings* mainSettings = nullptr;
    IProgressProcessor* progressProcessor = nullptr;
    IPersistantProgressService* progressService = nullptr;
    engine::Engine* engine = nullptr;

    // Hands the live progress to every registered reader, in registration order.
    void InformPlayerProgressReaders() const;
};

// A state that puts the overlay up, empties the progress registry, loads its scene anew and, when the
// scene is in place, runs its own loaded step.
class SceneLoadingState : public IGameStateEntity {
public:
    void Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader, ILoadingScreen& loadingScreen,
                   MainSettings& mainSettings, IProgressProcessor& progressProcessor,
                   IPersistantProgressService& progressService, engine::Engine& engine);
    void Initialize() override {}
    void Enter() final;
    void Exit() override {}
    void Dispose() override {}

protected:
    using LoadedStep = void (*)(const SceneStateServices& services);
    virtual const std::string& SceneName(const MainSettings& settings) const = 0;
    virtual LoadedStep OnLoaded() const = 0;

private:
    SceneStateServices _services;
};

}  // namespace game
