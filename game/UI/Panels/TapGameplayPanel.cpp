/*
 * Hooks two buttons that both play the click sound; the tap-to-play one also deactivates the cover
 * container. Construct has to supply the audio service before either click arrives, as the
 * handlers use it unchecked. Initialize and Dispose add and remove the same pair of handlers.
 */
#include "game/UI/Panels/TapGameplayPanel.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void TapGameplayPanel::Construct(AudioService& audioService, GameplayUiMediator& gameplayUiMediator) {
    _audioService = &audioService;
    _gameplayUiMediator = &gameplayUiMediator;
}

void TapGameplayPanel::Initialize() {
    // The result is dropped on purpose: the call is here only to check that the container is
    // linked, since TapToPlayClicked passes over a missing one silently.
    AuthoredLink(_tapToPlayContainer, *this, "_tapToPlayContainer");
    AuthoredLink(_btnSettings, *this, "_btnSettings").OnClick().Add(this, &TapGameplayPanel::SettingsClicked);
    AuthoredLink(_btnTapToPlay, *this, "_btnTapToPlay")
        .OnClick()
        .Add(this, &TapGameplayPanel::TapToPlayClicked);
}

void TapGameplayPanel::Dispose() {
    if (engine::Button* button = _btnSettings.Get())
        button->OnClick().Remove(this, &TapGameplayPanel::SettingsClicked);
    if (engine::Button* button = _btnTapToPlay.Get())
        button->OnClick().Remove(this, &TapGameplayPanel::TapToPlayClicked);
}

void TapGameplayPanel::SettingsClicked() {
    _audioService->PlaySFX(AudioKey::ButtonClick);
}

void TapGameplayPanel::TapToPlayClicked() {
    _audioService->PlaySFX(AudioKey::ButtonClick);
    if (engine::GameObject* cover = _tapToPlayContainer.Get()) cover->SetActive(false);
}

}  // namespace game
