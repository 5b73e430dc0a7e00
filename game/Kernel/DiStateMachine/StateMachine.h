#pragma once

#include <memory>
#include <vector>

#include "game/Kernel/DiStateMachine/IStatesFactory.h"

namespace game {

// Holds one live state object; every change exits it and enters a new one from the factory, even when the
// same state is asked for again. Re-entrant: a state's Enter may change the state before it returns.
template <typename T>
class StateMachine {
public:
    explicit StateMachine(IStatesFactory<T>& gameStatesFactory) : _gameStatesFactory(gameStatesFactory) {}
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void ChangeState(T nextState) {
        if (_gameStateEntity) _gameStateEntity->Exit();
        _previousGameState = _currentGameState;
        _currentGameState = nextState;
        // The exited object may still be running (a nested change from its own Enter); keep it alive until
        // the outermost change returns, also when the factory throws, rather than destroying it under its
        // own feet.
        _retired.push_back(std::move(_gameStateEntity));
        ++_depth;
        struct Unwind {
            StateMachine* self;
            ~Unwind() {
                if (--self->_depth == 0) self->_retired.clear();
            }
        } unwind{this};
        _gameStateEntity = _gameStatesFactory.CreateState(nextState);
        IGameStateEntity* entered = _gameStateEntity.get();
        entered->Enter();
    }

    T CurrentState() const { return _currentGameState; }
    T PreviousState() const { return _previousGameState; }
    IGameStateEntity* CurrentEntity() const { return _gameStateEntity.get(); }

private:
    IStatesFactory<T>& _gameStatesFactory;
    std::unique_ptr<IGameStateEntity> _gameStateEntity;
    T _currentGameState{};
    T _previousGameState{};
    std::vector<std::unique_ptr<IGameStateEntity>> _retired;
    int _depth = 0;
};

}  // namespace game
