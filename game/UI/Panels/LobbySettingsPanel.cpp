/*
 * Keeps the music and effects levels in step between the preference store, the sliders and the
 * audio service. Initialize reads the levels, hands them to the sliders and applies them; after
 * that each slider callback stores its new value and passes it on. Construct must come first, as
 * Initialize already uses the audio service.
 */
#include "game/UI/Panels/LobbySettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"

namespace game {

void LobbySettingsPanel::Construct(AudioService& audioService, MainMenuMediator& menuMediator) {
    _audioService = &audioService;
    _menuMediator = &menuMediator;
}

void LobbySettingsPanel::Initialize() {
    AuthoredLink(_btnBack, *this, "_btnBack").OnClick().Add(this, &LobbySettingsPanel::BackClicked);
    const engine::PreferenceStore& store = engine().Prefs();
    // Testing for the key, not the value, keeps a stored 0 as silence; only an absent key gives
    // the default of 0.8.
    _music = store.HasKey(_musicKey) ? store.GetFloat(_musicKey) : DefaultMusic;
    _sfx = store.HasKey(_sfxKey) ? store.GetFloat(_sfxKey) : DefaultSfx;
    // The callback captures this, so the panel must live as long as the slider can call it.
    AuthoredLink(_mainMusic, *this, "_mainMusic").Setup("Music:", _music, [this](float v) {
        MusicValueChanged(v);
    });
    AuthoredLink(_soundFX, *this, "_soundFX").Setup("Sound FX:", _sfx, [this](float v) {
        SoundFxValueChanged(v);
    });
    // The swipe source is optional, unlike the sliders and the back button, and its volume is set
    // directly on the source.
    if (engine::AudioSource* swipe = swipeSound.Get()) swipe->SetVolume(_sfx);
    _audioService->UpdateSoundFxValue(_sfx);
    _audioService->UpdateMusicValue(_music);
}

void LobbySettingsPanel::Dispose() {
    if (engine::Button* button = _btnBack.Get())
        button->OnClick().Remove(this, &LobbySettingsPanel::BackClicked);
}

void LobbySettingsPanel::BackClicked() {
    _menuMediator->HideSettingsPanel();
}

void LobbySettingsPanel::MusicValueChanged(float value) {
    engine().Prefs().SetFloat(_musicKey, value);
    _audioService->UpdateMusicValue(value);
}

// Store, audio service and swipe source all get the same value, so a new effects source with its
// own volume has to be updated here and in Initialize.
void LobbySettingsPanel::SoundFxValueChanged(float value) {
    engine().Prefs().SetFloat(_sfxKey, value);
    _audioService->UpdateSoundFxValue(value);
    if (engine::AudioSource* swipe = swipeSound.Get()) swipe->SetVolume(value);
}

void LobbySettingsPanel::PlayButtonSound() {
    _audioService->PlaySFX(AudioKey::Default);
}

void LobbySettingsPanel::PlayCloseSound() {
    _audioService->PlaySFX(AudioKey::ButtonClick);
}

}  // namespace game
