/*
 * Drives a three-step reaction, idle to smile to laughter, from accepted drawings. OnRecognize
 * hands each accepted result to SuccessAction, which fills the bar, moves _state on and restarts
 * the one timer that ends in BackToIdle. The bar's finish event runs OnFinish, after which
 * drawings are dropped. Construct must precede the first accepted drawing, as its pointers are
 * used without a check.
 */
#include "game/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.h"
#include "game/AudioController/SoundFeedback.h"

#include "engine/core/Engine.h"
#include "engine/stroke/GestureDetector.h"
#include "engine/stroke/GestureResult.h"
#include "engine/text/Text.h"
#include "game/Gameplay/MiniGame/Gesture/GestureScoreText.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayMultyVideoControl.h"
#include "game/Kernel/Game.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void GestureSplitVideoGameplay::Construct(Game& game, GameplayMultyVideoControl& gameplayVideoControl,
                                          ILoadingScreen& loadingScreen) {
    _game = &game;
    _gameplayVideoControl = &gameplayVideoControl;
    _loadingScreen = &loadingScreen;
}

void GestureSplitVideoGameplay::Initialize() {
    GameplayProgressBar& bar = AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar");
    engine::Text& label = AuthoredLink(_lblScore, *this, "_lblScore");
    AuthoredLink(_drawDetector, *this, "_drawDetector");
    bar.OnFinish().Add(this, &GestureSplitVideoGameplay::OnFinish);
    // Kept apart from the authored link so that OnDestroy unsubscribes from the very bar
    // subscribed to here, and does nothing when the link yields null.
    _subscribed = bar;
    label.SetText("");
}

void GestureSplitVideoGameplay::OnDestroy() {
    if (GameplayProgressBar* bar = _subscribed.Get())
        bar->OnFinish().Remove(this, &GestureSplitVideoGameplay::OnFinish);
}

void GestureSplitVideoGameplay::OnRecognize(const engine::GestureResult& result) {
    // The scene is on its way out: another step would ask for the chapter screen again.
    if (_isFinished) return;
    if (!ShowGestureResult(AuthoredLink(_lblScore, *this, "_lblScore"), result)) return;
    SuccessAction();
    AuthoredLink(_drawDetector, *this, "_drawDetector").ClearLines();
}

void GestureSplitVideoGameplay::SuccessAction() {
    AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar").Fill();
    // Drawings at 0, 1 and 2 s give a smile with idle due at 2.2 s, laughter with idle due at 3.25
    // s, then the same laughter with idle due at 4.25 s.
    switch (_state) {
        case GirlState::Idle:
            _state = GirlState::Smile;
            _gameplayVideoControl->PlaySmile(true);
            Wait(SmileIdleSeconds);
            break;
        case GirlState::Smile:
            _state = GirlState::Laughter;
            _gameplayVideoControl->PlayLaughter(true);
            Wait(LaughterIdleSeconds);
            break;
        case GirlState::Laughter:
            // The laugh was already started on entering this state, so only the return to idle is
            // pushed back.
            Wait(LaughterIdleSeconds);
            break;
    }
}

void GestureSplitVideoGameplay::Wait(float seconds) {
    _wait.Cancel();
    _wait = engine().StartRoutine(*this, seconds, [this] { BackToIdle(); });
}

// Drops to Idle from either reaction, so the next accepted drawing starts again with a smile.
void GestureSplitVideoGameplay::BackToIdle() {
    _state = GirlState::Idle;
    _gameplayVideoControl->PlayIdle();
}

void GestureSplitVideoGameplay::OnFinish() {
    if (_isFinished) return;
    _isFinished = true;
    PlayEffect(engine(), AudioKey::Win);
    _game->StateMachine->ChangeState(GameState::Chapter);
}

}  // namespace game
