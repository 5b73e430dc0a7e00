#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "engine/events/Event.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace engine {
class Log;
}

namespace game {

class ILoadingScreen;
class ISceneLoader;
class IProgressProcessor;
struct MainSettings;

// Puts the overlay up, makes sure the first scene is the active one, then moves on to LoadProgress. Its
// container instance logs every asynchronous error that nothing else handles.
class BootstrapState final : public IGameStateEntity {
public:
    class Factory : public engine::PlaceholderFactory<BootstrapState> {};

    void Construct(StateMachine<GameState>& gameFsm, ILoadingScreen& loadingScreen, ISceneLoader& sceneLoader,
                   IProgressProcessor& progressProcessor, MainSettings& mainSettings, engine::Log& log);
    void Initialize() override;
    void Enter() override;
    void Exit() override {}
    void Dispose() override;

private:
    StateMachine<GameState>* _gameFsm = nullptr;
    ISceneLoader* _sceneLoader = nullptr;
    MainSettings* _mainSettings = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    engine::Log* _log = nullptr;
    engine::EventToken _unhandledErrors = 0;
};

}  // namespace game
