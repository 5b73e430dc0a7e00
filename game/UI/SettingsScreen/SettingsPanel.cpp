/*
 * Connects two slider rows to the audio service: Initialize gives each row a title, a start level
 * and a callback, and a slider move then goes straight through to the service. Construct has to
 * run before a value or sound is forwarded, since the service pointer starts out null.
 */
#include "game/UI/SettingsScreen/SettingsPanel.h"

#include "game/Kernel/Services/AudioService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"

namespace game {

void SettingsPanel::Construct(AudioService& audioService) {
    _audioService = &audioService;
}

void SettingsPanel::Initialize() {
    AuthoredLink(_mainMusic, *this, "_mainMusic").Setup("Music:", StartMusic, [this](float v) {
        MusicValueChanged(v);
    });
    AuthoredLink(_soundFX, *this, "_soundFX").Setup("Sound FX:", StartSfx, [this](float v) {
        SoundFxValueChanged(v);
    });
}

void SettingsPanel::MusicValueChanged(float value) {
    _audioService->UpdateMusicValue(value);
}

void SettingsPanel::SoundFxValueChanged(float value) {
    _audioService->UpdateSoundFxValue(value);
}

void SettingsPanel::PlayButtonSound() {
    _audioService->PlaySFX(AudioKey::ButtonClick);
}

void SettingsPanel::PlayCloseSound() {
    _audioService->PlaySFX(AudioKey::CloseWindow);
}

}  // namespace game
