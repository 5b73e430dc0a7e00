/*
 * Plays the click sound for the settings button and takes away the tap-to-play cover once, keeping
 * the started flag for others to read.
 */
#include "game/UI/Panels/GestureGameplayPanel.h"

#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void GestureGameplayPanel::Construct(AudioService& audioService, GameplayUiMediator& gameplayUiMediator) {
    _audioService = &audioService;
    _gameplayUiMediator = &gameplayUiMediator;
}

void GestureGameplayPanel::Initialize() {
    // The result is not needed; the call is there to fail at startup if the cover is missing,
    // since StartGame would skip it silently.
    AuthoredLink(_tapToPlayContainer, *this, "_tapToPlayContainer");
    AuthoredLink(_btnSettings, *this, "_btnSettings")
        .OnClick()
        .Add(this, &GestureGameplayPanel::SettingsClicked);
}

void GestureGameplayPanel::Dispose() {
    if (engine::Button* button = _btnSettings.Get())
        button->OnClick().Remove(this, &GestureGameplayPanel::SettingsClicked);
}

void GestureGameplayPanel::SettingsClicked() {
    _audioService->PlaySFX(AudioKey::ButtonClick);
}

void GestureGameplayPanel::StartGame() {
    if (_gameStarted) return;
    // Set before the sound and the cover, so a repeated tap neither clicks again nor touches the
    // cover.
    _gameStarted = true;
    _audioService->PlaySFX(AudioKey::ButtonClick);
    if (engine::GameObject* cover = _tapToPlayContainer.Get()) cover->SetActive(false);
}

}  // namespace game
