#pragma once

#include <memory>

#include "engine/di/PlaceholderFactory.h"
#include "game/Kernel/DiStateMachine/StateMachine.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game {

class IPersistantProgressService;
class ISaveLoadService;
struct MainSettings;
struct PlayerProgress;

// Puts the live progress in place, loaded from the store or built new from the default episodes, then
// moves on to MainMenu within its own Enter.
class LoadProgressState final : public IGameStateEntity {
public:
    class Factory : public engine::PlaceholderFactory<LoadProgressState> {};

    void Construct(StateMachine<GameState>& gameFsm, IPersistantProgressService& progressService,
                   ISaveLoadService& saveLoadService, MainSettings& mainSettings);
    void Initialize() override {}
    void Enter() override;
    void Exit() override {}
    void Dispose() override {}

private:
    void LoadProgressOrInitNew();
    std::shared_ptr<PlayerProgress> NewProgress();

    StateMachine<GameState>* _gameFsm = nullptr;
    IPersistantProgressService* _progressService = nullptr;
    MainSettings* _mainSettings = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
};

}  // namespace game
