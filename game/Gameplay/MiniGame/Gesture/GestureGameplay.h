#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class GestureDetector;
class Text;
struct GestureResult;
}  // namespace engine

namespace game {

class Game;
class GameplayProgressBar;
class GameplayVideoControl;
class ILoadingScreen;

// The gesture game: every accepted drawing shows its pattern and score, fills the bar a step and makes
// the character smile until IdleSeconds after the last one; an unrecognised drawing shows "?" and does
// nothing else. A full bar goes back to the chapter screen; drawings after it are ignored, so the
// state is asked for once.
class GestureGameplay : public engine::Component, public engine::IInitializable {
public:
    static constexpr float IdleSeconds = 3.25f;

    // Authored.
    engine::Link<engine::Text> _lblScore;
    engine::Link<GameplayProgressBar> _gameplayProgressBar;
    engine::Link<engine::GestureDetector> _drawDetector;

    void Construct(Game& game, GameplayVideoControl& gameplayVideoControl, ILoadingScreen& loadingScreen);
    // Throws std::runtime_error naming the object when a reference is missing.
    void Initialize() override;
    // Linked from the drawing surface's result notification.
    void OnRecognize(const engine::GestureResult& result);
    void Click();
    void OnFinish();

    bool IsSmile() const { return _isSmile; }
    bool IsFinished() const { return _isFinished; }

protected:
    void OnDestroy() override;

private:
    void WaitIdle();

    GameplayVideoControl* _gameplayVideoControl = nullptr;
    Game* _game = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    bool _isSmile = false;
    bool _isFinished = false;
    engine::RoutineHandle _waitIdle;
    engine::Link<GameplayProgressBar> _subscribed;
};

}  // namespace game
