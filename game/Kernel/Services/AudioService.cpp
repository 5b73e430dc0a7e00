/*
 * Plays music and effects by finding a key's clip in a list loaded from the sound table, and
 * passes volume levels to the mixer as decibels. Each source is kept as a plain pointer with a
 * weak lifetime token beside it, and playback checks both through Source before touching the
 * object. Sources and mixer must be set first, by ApplySoundTable or the single setters; until
 * then playing a sound or setting a valid level throws.
 */
#include "game/Kernel/Services/AudioService.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

std::string AudioService::Describe() const {
    return "AudioService on '" + gameObject().Name() + "'";
}

void AudioService::SetVolumeKeys(std::string masterVolumeKey, std::string musicVolumeKey,
                                 std::string sfxVolumeKey) {
    _masterVolumeKey = std::move(masterVolumeKey);
    _musicVolumeKey = std::move(musicVolumeKey);
    _sfxVolumeKey = std::move(sfxVolumeKey);
}

void AudioService::SetMusicSource(engine::AudioSource& source) {
    _musicSource = &source;
    _musicSourceAlive = source.Lifetime();
}

void AudioService::SetSfxSource(engine::AudioSource& source) {
    _sfxSource = &source;
    _sfxSourceAlive = source.Lifetime();
}

void AudioService::ApplySoundTable(const SoundTable& table, engine::AudioSource& musicSource,
                                   engine::AudioSource& sfxSource) {
    // Both sources and the service share this one mixer. It is moved into SetAudioMixer only after
    // the sources are routed, since the local pointer is empty from then on.
    auto mixer = table.MakeMixer();
    musicSource.SetOutput(mixer, SoundTable::MusicGroup);
    sfxSource.SetOutput(mixer, SoundTable::SfxGroup);
    SetVolumeKeys(table.masterVolumeKey, table.musicVolumeKey, table.sfxVolumeKey);
    SetAudioMixer(std::move(mixer));
    SetMusicSource(musicSource);
    SetSfxSource(sfxSource);
    ReloadSounds(table);
}

void AudioService::ReloadSounds(const SoundTable& table) {
    engine::AudioSystem& audio = engine::AudioSystem::Of(engine());
    // The clips are gathered in a local list first, so a load that throws leaves the previous
    // sounds and multiplier in place.
    std::vector<SoundEffectPair> sounds;
    sounds.reserve(table.sounds.size());
    for (const SoundTableEntry& entry : table.sounds)
        sounds.push_back({entry.key, audio.LoadClip(entry.clip)});
    _multiplier = table.multiplier;
    _sounds = std::move(sounds);
}

engine::AudioSource& AudioService::Source(engine::AudioSource* source, const std::weak_ptr<const void>& alive,
                                          const char* field) const {
    // The null check has to come first: the token of a source that was never set is expired too,
    // and would be reported as destroyed.
    if (!source) throw std::runtime_error(Describe() + " has no " + field);
    if (alive.expired()) throw std::runtime_error(Describe() + ": its " + field + " has been destroyed");
    return *source;
}

SoundEffectPair AudioService::Find(AudioKey audioKey) const {
    for (const SoundEffectPair& pair : _sounds)
        if (pair.key == audioKey) return pair;
    return {};
}

void AudioService::PlayMusic(AudioKey audioKey) {
    const SoundEffectPair pair = Find(audioKey);
    PlayMusic(pair.clip);
    // Recorded only once the source has taken the clip, so a throw from PlayMusic leaves the
    // earlier key. A key without a clip clears the record.
    _musicKey = pair.clip ? std::optional<AudioKey>(audioKey) : std::nullopt;
}

std::optional<AudioKey> AudioService::PlayingMusic() const {
    // From the source's record rather than the device, so that a headless run, which has no output, can
    // tell which music it would be playing.
    if (!_musicKey || _musicSource == nullptr || _musicSourceAlive.expired() || !_musicSource->Clip())
        return std::nullopt;
    return _musicKey;
}

void AudioService::PlaySFX(AudioKey audioKey) {
    PlayOnceSFX(Find(audioKey).clip);
}

void AudioService::PlayMusic(const std::shared_ptr<const engine::AudioClip>& clip) {
    engine::AudioSource& source = Source(_musicSource, _musicSourceAlive, "music source");
    source.SetClip(clip);
    source.Play();
}

void AudioService::PlayOnceSFX(const std::shared_ptr<const engine::AudioClip>& clip) {
    // The source is checked before the clip, so a missing effects source throws even for a key the
    // table lacks.
    engine::AudioSource& source = Source(_sfxSource, _sfxSourceAlive, "effects source");
    if (clip) source.PlayOneShot(clip);
}

void AudioService::UpdateMusicValue(float value) {
    SetParameter(_musicVolumeKey, ConvertVolumeValue(value));
}

void AudioService::UpdateSoundFxValue(float value) {
    SetParameter(_sfxVolumeKey, ConvertVolumeValue(value));
}

float AudioService::ConvertVolumeValue(float value) const {
    if (std::isnan(value)) throw std::invalid_argument(Describe() + ": a volume level must be a number");
    if (value <= 0.0f) return engine::AudioMixer::SilenceDecibels;
    // With a multiplier of 25, level 1 gives 0 dB, 0.1 gives -25 dB and 0.5 about -7.5 dB. Levels
    // above 1 are not clamped and give a positive value.
    return std::log10(value) * _multiplier;
}

void AudioService::SetParameter(const std::string& name, float value) {
    if (!_audioMixer) throw std::runtime_error(Describe() + " has no audio mixer");
    if (_audioMixer->SetFloat(name, value)) return;
    // A slider calls this on every move: one error per name says it all.
    if (!_missingParameters.insert(name).second) return;
    engine().GetLog().Error(Describe() + ": mixer '" + _audioMixer->Name() + "' has no parameter '" + name +
                            "'; that level is not applied");
}

}  // namespace game
