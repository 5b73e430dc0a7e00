#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game {

class AudioService;
class MainMenuMediator;
class SliderWithLabel;

// The lobby's settings: reads the two stored levels when the lobby starts (0.8 and 0.5 when absent) and
// applies them; each slider move is stored and applied at once. The store is not flushed for them: the
// levels reach disk with its next flush, at the latest when the game quits.
class LobbySettingsPanel : public engine::Component,
                           public engine::IInitializable,
                           public engine::IDisposable {
public:
    static constexpr float DefaultMusic = 0.8f;
    static constexpr float DefaultSfx = 0.5f;

    // Authored.
    engine::Link<SliderWithLabel> _mainMusic;
    engine::Link<SliderWithLabel> _soundFX;
    engine::Link<engine::Button> _btnBack;
    // Its volume follows the effects level.
    engine::Link<engine::AudioSource> swipeSound;

    void Construct(AudioService& audioService, MainMenuMediator& menuMediator);
    void Initialize() override;
    void Dispose() override;

    void BackClicked();
    void MusicValueChanged(float value);
    void SoundFxValueChanged(float value);
    void PlayButtonSound();
    void PlayCloseSound();

    float Music() const { return _music; }
    float Sfx() const { return _sfx; }

private:
    AudioService* _audioService = nullptr;
    MainMenuMediator* _menuMediator = nullptr;
    std::string _musicKey = "SettingsMusic";
    std::string _sfxKey = "SettingsSFX";
    float _music = 0;
    float _sfx = 0;
};

}  // namespace game
