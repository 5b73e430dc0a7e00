#pragma once

#include "engine/di/PlaceholderFactory.h"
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

// Opens the lobby on its chapter view each time play of an area ends.
class ChapterState final : public IGameStateEntity {
public:
    class Factory : public engine::PlaceholderFactory<ChapterState> {};

    void Construct(StateMachine<GameState>& gameFsm, ISceneLoader& sceneLoader, ILoadingScreen& loadingScreen,
                   MainSettings& mainSettings, IProgressProcessor& progressProcessor,
                   IPersistantProgressService& progressService, engine::Engine& engine);
    void Initialize() override {}
    void Enter() override;
    void Exit() override {}
    void Dispose() override {}

private:
    void OnLoaded();

    StateMachine<GameState>* _gameFsm = nullptr;
    ISceneLoader* _sceneLoader = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    MainSettings* _mainSettings = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    IPersistantProgressService* _progressService = nullptr;
    engine::Engine* _engine = nullptr;
};

}  // namespace game
