/*
 * A state factory for tests: CreateState appends the requested GameState to made and hands the
 * caller a fresh NoState to own, so a state machine can change states while a test reads what was
 * requested.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/Kernel/DiStateMachine/IGameStateEntity.h"
#include "game/Kernel/DiStateMachine/IStatesFactory.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace game::test {

// Records the states asked for; the states themselves do nothing.
class RecordingStates : public IStatesFactory<GameState> {
public:
    std::unique_ptr<IGameStateEntity> CreateState(GameState state) override {
        // Kept in call order, repeats included.
        made.push_back(state);
        return std::make_unique<NoState>();
    }
    std::vector<GameState> made;

private:
    class NoState : public IGameStateEntity {
    public:
        void Initialize() override {}
        void Dispose() override {}
        void Enter() override {}
        void Exit() override {}
    };
};

}  // namespace game::test
