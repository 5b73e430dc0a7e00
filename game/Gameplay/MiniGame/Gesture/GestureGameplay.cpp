/*
 * Turns accepted drawings into bar steps and smile clips. OnRecognize passes an accepted result to
 * Click, which fills the bar, and the bar's finish event leads to OnFinish and the change of
 * screen. Construct has to come before the first accepted drawing, because the pointers it stores
 * are used unchecked; Initialize subscribes to the bar and OnDestroy undoes that.
 */
#include "game/Gameplay/MiniGame/Gesture/GestureGameplay.h"
#include "game/AudioController/SoundFeedback.h"

#include "engine/core/Engine.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GestureResult.h"
#include "engine/text/Text.h"
#include "game/Gameplay/MiniGame/Gesture/GestureScoreText.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Kernel/Game.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void GestureGameplay::Construct(Game& game, GameplayVideoControl& gameplayVideoControl,
                                ILoadingScreen& loadingScreen) {
    _game = &game;
    _gameplayVideoControl = &gameplayVideoControl;
    _loadingScreen = &loadingScreen;
}

void GestureGameplay::Initialize() {
    GameplayProgressBar& bar = AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar");
    engine::Text& label = AuthoredLink(_lblScore, *this, "_lblScore");
    // The result goes unused: a missing detector throws here, before the subscription, instead of
    // at the first accepted drawing.
    AuthoredLink(_drawDetector, *this, "_drawDetector");
    bar.OnFinish().Add(this, &GestureGameplay::OnFinish);
    _subscribed = bar;
    label.SetText("");
}

void GestureGameplay::OnDestroy() {
    if (GameplayProgressBar* bar = _subscribed.Get())
        bar->OnFinish().Remove(this, &GestureGameplay::OnFinish);
}

void GestureGameplay::OnRecognize(const engine::GestureResult& result) {
    // The scene is on its way out: another step would ask for the chapter screen again.
    if (_isFinished) return;
    if (!ShowGestureResult(AuthoredLink(_lblScore, *this, "_lblScore"), result)) return;
    Click();
    AuthoredLink(_drawDetector, *this, "_drawDetector").ClearLines();
}

void GestureGameplay::Click() {
    AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar").Fill();
    if (!_isSmile) {
        _isSmile = true;
        _gameplayVideoControl->PlaySmile();
    }
    // Each accepted drawing restarts the countdown, so drawings at 0 s and 2 s bring idle back at
    // 5.25 s, not 3.25 s.
    _waitIdle.Cancel();
    _waitIdle = engine().StartRoutine(*this, IdleSeconds, [this] { WaitIdle(); });
}

void GestureGameplay::WaitIdle() {
    _isSmile = false;
    _gameplayVideoControl->PlayIdle();
}

void GestureGameplay::OnFinish() {
    // The bar can signal again on a later full step; the flag, set before the state change, lets
    // only the first through.
    if (_isFinished) return;
    _isFinished = true;
    PlayEffect(engine(), AudioKey::Win);
    _game->StateMachine->ChangeState(GameState::Chapter);
}

}  // namespace game
