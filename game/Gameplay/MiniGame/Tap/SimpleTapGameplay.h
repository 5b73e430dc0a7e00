#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "engine/di/IInitializable.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/widgets/Link.h"

namespace engine {
class FeedbackPlayer;
}

namespace game {

class DragMiniGame;
class GameplayProgressBar;
class GameplayUiMediator;
class GameplayVideoControl;

// The tap game: taps on its screen area (or, in drag areas, the handle's drag steps) play the feedback,
// feed the bar and make the character smile until IdleSeconds after the last input. A full bar opens
// the win popup once; every input after it is ignored. Either feedback player may be left out.
class SimpleTapGameplay : public engine::Component,
                          public engine::IInitializable,
                          public engine::IPointerClickHandler {
public:
    static constexpr float IdleSeconds = 1.25f;

    // Authored.
    engine::Link<GameplayProgressBar> _gameplayProgressBar;
    engine::Link<engine::FeedbackPlayer> _tapFeedbackParticles;
    engine::Link<engine::FeedbackPlayer> _tapFeedbackVibration;
    engine::Link<DragMiniGame> dragMiniGame;

    // Throws std::runtime_error naming the object when it has no _gameplayProgressBar.
    void Construct(GameplayUiMediator& gameplayUiMediator, GameplayVideoControl& gameplayVideoControl);
    void Initialize() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Click(engine::Vec2 position);
    void Drag(engine::Vec2 position);
    void ChangeMode(bool isTapGame);
    void OnFinish();

    bool IsTap() const { return _isTap; }
    bool IsSmile() const { return _isSmile; }
    bool IsFinished() const { return _isFinished; }

protected:
    void OnDestroy() override;

private:
    void Input(engine::Vec2 position, bool byDrag);
    void WaitIdle();

    GameplayVideoControl* _gameplayVideoControl = nullptr;
    bool _isSmile = false;
    GameplayUiMediator* _gameplayUiMediator = nullptr;
    bool _isFinished = false;
    bool _isTap = true;
    engine::RoutineHandle _waitIdle;
    engine::Link<GameplayProgressBar> _subscribed;
};

}  // namespace game
