#pragma once

#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

class ILoadingScreen;
class ISceneLoader;

// A state that keeps its collaborators and does nothing on entry: the scene runs on its own until one
// of its objects changes the state.
class InertState : public IGameStateEntity {
public:
    void Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader,
                   ILoadingScreen& loadingScreen) {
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
