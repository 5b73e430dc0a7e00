#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace game {

class AudioService;
class SliderWithLabel;

// A settings panel that starts its rows at 0.8 and 0.5 and only applies moves, storing nothing.
class SettingsPanel : public engine::Component, public engine::IInitializable {
public:
    static constexpr float StartMusic = 0.8f;
    static constexpr float StartSfx = 0.5f;

    // Authored.
    engine::Link<SliderWithLabel> _mainMusic;
    engine::Link<SliderWithLabel> _soundFX;

    void Construct(AudioService& audioService);
    void Initialize() override;

    void MusicValueChanged(float value);
    void SoundFxValueChanged(float value);
    void PlayButtonSound();
    void PlayCloseSound();

private:
    AudioService* _audioService = nullptr;
};

}  // namespace game
