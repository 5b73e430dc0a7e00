#pragma once

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

class AudioService;
class ILoadingScreen;
class ISceneLoader;

// The entry object: once everything else is initialised it starts the background music and enters the
// first state. Scene objects reach the state machine through StateMachine.
class Game final : public engine::Component, public engine::IInitializable, public engine::IDisposable {
public:
    void Construct(game::StateMachine<GameState>& stateMachine, ISceneLoader& sceneLoader,
                   ILoadingScreen& loadingScreen, AudioService& audioService);
    void Initialize() override;
    void Dispose() override {}

    game::StateMachine<GameState>* StateMachine = nullptr;

private:
    ISceneLoader* _sceneLoader = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    AudioService* _audioService = nullptr;
};

}  // namespace game
