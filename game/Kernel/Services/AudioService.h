#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "game/Kernel/Services/AudioKey.h"
#include "game/Kernel/Services/SoundEffectPair.h"
#include "game/Kernel/Services/SoundTable.h"

namespace game {

// The one place the game makes sound: one music track at a time on the music source, overlapping
// one-shot effects on the effects source, and the two volume levels of the settings turned into
// decibels on the mixer. Callers name sounds by key; the authored sound table maps keys to clips.
// It lives on an object of the start scene for the whole run and stores no setting of its own.
class AudioService : public engine::Component, public engine::IInitializable {
public:
    // Applies nothing: no volume and no track until a caller asks.
    void Initialize() override {}

    // Puts the key's clip on the music source, replacing what it held, and starts it from its
    // beginning (a track already playing restarts). A key the table lacks leaves the source without
    // a clip, so the music falls silent.
    void PlayMusic(AudioKey audioKey);
    // Plays the key's clip once over the effects already sounding; a key the table lacks plays nothing.
    void PlaySFX(AudioKey audioKey);
    // Sets the music (effects) parameter to ConvertVolumeValue(value); nothing else changes. A
    // parameter the mixer lacks is logged as an error once and the level is not applied. Throws
    // std::invalid_argument for a NaN level.
    void UpdateMusicValue(float value);
    void UpdateSoundFxValue(float value);

    // Authored data, set by the scene builder. Operations that need a missing part throw
    // std::runtime_error naming it.
    void SetVolumeKeys(std::string masterVolumeKey, std::string musicVolumeKey, std::string sfxVolumeKey);
    void SetAudioMixer(std::shared_ptr<engine::AudioMixer> audioMixer) {
        _audioMixer = std::move(audioMixer);
        _missingParameters.clear();
    }
    void SetMultiplier(float multiplier) { _multiplier = multiplier; }
    void SetMusicSource(engine::AudioSource& source);
    void SetSfxSource(engine::AudioSource& source);
    void SetSounds(std::vector<SoundEffectPair> sounds) { _sounds = std::move(sounds); }
    // All of it from a sound table: its names and multiplier, a mixer made from them with the music
    // source routed to its music group and the effects source to its effects group, and its rows with
    // their clips loaded through the engine's audio system.
    void ApplySoundTable(const SoundTable& table, engine::AudioSource& musicSource,
                         engine::AudioSource& sfxSource);
    // The table's rows with their clips loaded (again, after the content changed on disk) and its
    // multiplier; the mixer, its levels and the sources stay as they are.
    void ReloadSounds(const SoundTable& table);

    const std::string& MasterVolumeKey() const { return _masterVolumeKey; }
    const std::string& MusicVolumeKey() const { return _musicVolumeKey; }
    const std::string& SfxVolumeKey() const { return _sfxVolumeKey; }
    const std::shared_ptr<engine::AudioMixer>& Mixer() const { return _audioMixer; }
    float Multiplier() const { return _multiplier; }
    const std::vector<SoundEffectPair>& Sounds() const { return _sounds; }
    // The key whose track the music source was last given and started; nullopt when it holds none.
    std::optional<AudioKey> PlayingMusic() const;

private:
    // The first pair with the key; the empty pair when there is none.
    SoundEffectPair Find(AudioKey audioKey) const;
    void PlayMusic(const std::shared_ptr<const engine::AudioClip>& clip);
    void PlayOnceSFX(const std::shared_ptr<const engine::AudioClip>& clip);
    // log10(value) x multiplier; a level of 0 or below, whose logarithm is not finite, is silence.
    float ConvertVolumeValue(float value) const;
    void SetParameter(const std::string& name, float value);
    engine::AudioSource& Source(engine::AudioSource* source, const std::weak_ptr<const void>& alive,
                                const char* field) const;
    std::string Describe() const;

    std::string _masterVolumeKey = "MasterVolume";
    std::string _musicVolumeKey = "MusicVolume";
    std::string _sfxVolumeKey = "SFXVolume";
    std::shared_ptr<engine::AudioMixer> _audioMixer;
    float _multiplier = 25.0f;
    engine::AudioSource* _musicSource = nullptr;
    engine::AudioSource* _sfxSource = nullptr;
    std::vector<SoundEffectPair> _sounds;
    std::weak_ptr<const void> _musicSourceAlive;
    std::weak_ptr<const void> _sfxSourceAlive;
    std::set<std::string> _missingParameters;  // already reported
    std::optional<AudioKey> _musicKey;         // of the clip last put on the music source
};

}  // namespace game
