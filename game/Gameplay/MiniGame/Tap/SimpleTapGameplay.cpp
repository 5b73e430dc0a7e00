/*
 * Turns clicks and drag steps into feedback, progress on the bar and a smiling character, then
 * returns to the idle video after a quiet spell. Both routes meet in Input, which the bar's finish
 * event shuts off by setting _isFinished. Construct has to come before any input, since Input
 * calls through the pointers it stores.
 */
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Mediators/GameplayUiMediator.h"

namespace game {

void SimpleTapGameplay::Construct(GameplayUiMediator& gameplayUiMediator,
                                  GameplayVideoControl& gameplayVideoControl) {
    _gameplayUiMediator = &gameplayUiMediator;
    _gameplayVideoControl = &gameplayVideoControl;
    GameplayProgressBar& bar = AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar");
    bar.OnFinish().Add(this, &SimpleTapGameplay::OnFinish);
    // Kept apart from the authored link, so that OnDestroy removes the handler from the bar it was
    // added to even if that link has changed since.
    _subscribed = bar;
}

void SimpleTapGameplay::OnDestroy() {
    if (GameplayProgressBar* bar = _subscribed.Get())
        bar->OnFinish().Remove(this, &SimpleTapGameplay::OnFinish);
}

void SimpleTapGameplay::Initialize() {
    _isFinished = false;
}

void SimpleTapGameplay::OnPointerClick(engine::PointerEventData& eventData) {
    if (_isTap) Click(eventData.pressPosition);
}

void SimpleTapGameplay::Click(engine::Vec2 position) {
    Input(position, false);
}

void SimpleTapGameplay::Drag(engine::Vec2 position) {
    Input(position, true);
}

void SimpleTapGameplay::Input(engine::Vec2 position, bool byDrag) {
    if (_isFinished) return;
    if (engine::FeedbackPlayer* particles = _tapFeedbackParticles.Get()) particles->Play(position, 1);
    if (engine::FeedbackPlayer* vibration = _tapFeedbackVibration.Get()) vibration->Play(position, 1);
    GameplayProgressBar& bar = AuthoredLink(_gameplayProgressBar, *this, "_gameplayProgressBar");
    if (byDrag)
        bar.FillByDrag();
    else
        bar.Fill();
    // The first input of a burst starts the smile; later ones find _isSmile set and just put off
    // the return to idle.
    if (!_isSmile) {
        _isSmile = true;
        _gameplayVideoControl->PlaySmile();
        _gameplayVideoControl->ShowFace();
    }
    // Each input restarts the wait: taps at 0 s and 1 s bring the idle video back at 2.25 s, not
    // at 1.25 s.
    _waitIdle.Cancel();
    _waitIdle = engine().StartRoutine(*this, IdleSeconds, [this] { WaitIdle(); });
}

void SimpleTapGameplay::WaitIdle() {
    _isSmile = false;
    _gameplayVideoControl->PlayIdle();
    _gameplayVideoControl->HideFace();
}

void SimpleTapGameplay::ChangeMode(bool isTapGame) {
    _isTap = isTapGame;
    // The drag handle is active exactly when taps are not counted, so one kind of input feeds the
    // bar at a time.
    if (DragMiniGame* handle = dragMiniGame.Get()) handle->gameObject().SetActive(!isTapGame);
}

void SimpleTapGameplay::OnFinish() {
    _isFinished = true;
    _gameplayUiMediator->ShowWinPopup();
}

}  // namespace game
