#pragma once

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

class ILoadingScreen;
class ISceneLoader;

// Carries no behaviour: the gameplay scene runs on its own until one of its objects changes the state.
class GameplayState final : public IGameStateEntity {
public:
    class Factory : public engine::PlaceholderFactory<GameplayState> {};

    void Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader, ILoadingScreen& loadingScreen) {
        _gameFsm = &gameFsm;
        _sceneLoader = &sceneLoader;
        _loadingScreen = &loadingScreen;
    }
    void Initialize() override {}
    void Enter() override {}
    void Exit() override {}
    void Dispose() override {}

private:
    StateMachine<GameState>* _gameFsm = nullptr;
    ISceneLoader* _sceneLoader = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
};

}  // namespace game
