/*
 * Covers and uncovers the screen through a canvas group's alpha and its object's active flag.
 * Initialize comes first: it finds the group that Show and Hide use, and leaves the overlay
 * hidden.
 */
#include "game/UI/LoadingScreen/SimpleLoadingScreen.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace game {

void SimpleLoadingScreen::Initialize() {
    if (!_canvasGroup) _canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup)
        throw std::runtime_error("the loading overlay '" + gameObject().Name() + "' has no canvas group");
    Hide(true);
}

void SimpleLoadingScreen::Show(bool /*instantly*/) {
    // A fade still running must not uncover the screen during the load that follows.
    _fade.Kill();
    // Clears the reason left by an earlier failure.
    if (_errorText) _errorText->SetText("");
    gameObject().SetActive(true);
    _canvasGroup->alpha = 1;
}

void SimpleLoadingScreen::ShowFailure(const std::string& reason) {
    Show(true);
    // Written after Show, which blanks the text.
    if (_errorText) _errorText->SetText(reason);
}

void SimpleLoadingScreen::Hide(bool instantly) {
    _fade.Kill();
    if (instantly) {
        _canvasGroup->alpha = 0;
        gameObject().SetActive(false);
        return;
    }
    engine::GameObject* self = &gameObject();
    // The object stays active until the fade ends, so the overlay remains visible while it fades.
    _fade = engine::TweenAlpha(*_canvasGroup, 0, _duration).OnComplete([self] { self->SetActive(false); });
}

}  // namespace game
