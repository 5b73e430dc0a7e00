#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class AudioSource;
class GestureDetector;
class Text;
struct GestureResult;
}  // namespace engine

namespace game {

class Game;
class GameplayMultyVideoControl;
class GameplayProgressBar;
class ILoadingScreen;

// The split-video gesture game: drawings are scored as in the gesture game, and the character's
// reaction escalates: the first accepted drawing makes her smile, one more while she smiles makes her
// laugh, and further ones keep her laughing. She falls back to idle SmileIdleSeconds after a smile and
// LaughterIdleSeconds after the last drawing of a laugh; laughter never returns to a smile.
class GestureSplitVideoGameplay : public engine::Component, public engine::IInitializable {
public:
    enum class GirlState : std::int32_t { Idle = 0, Smile = 1, Laughter = 2 };

    static constexpr float SmileIdleSeconds = 2.2f;
    static constexpr float LaughterIdleSeconds = 2.25f;

    // Authored.
    engine::Link<engine::Text> _lblScore;
    engine::Link<GameplayProgressBar> _gameplayProgressBar;
    engine::Link<engine::GestureDetector> _drawDetector;
    engine::Link<engine::AudioSource> _audioSource;

    void Construct(Game& game, GameplayMultyVideoControl& gameplayVideoControl,
                   ILoadingScreen& loadingScreen);
    // Throws std::runtime_error naming the object when a reference is missing.
    void Initialize() override;
    // Linked from the drawing surface's result notification.
    void OnRecognize(const engine::GestureResult& result);
    void SuccessAction();
    void OnFinish();

    GirlState State() const { return _state; }
    bool IsFinished() const { return _isFinished; }

protected:
    void OnDestroy() override;

private:
    void Wait(float seconds);
    void BackToIdle();

    GameplayMultyVideoControl* _gameplayVideoControl = nullptr;
    Game* _game = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    GirlState _state = GirlState::Idle;
    bool _isFinished = false;
    // WaitIdle or WaitIdleLaughter: starting either cancels the other.
    engine::RoutineHandle _wait;
    engine::Link<GameplayProgressBar> _subscribed;
};

}  // namespace game
