/*
 * Plays one clip of its own and any number of overlapping one-shots through the audio system's
 * device. Play and PlayOneShot bind the source to a system through AcquireDevice; the other
 * methods use Device, which gives null when there is no live system or no output. The voices they
 * get back are kept, so that ApplyGain can rescale them whenever the volume, mute, routing or a
 * mixer parameter changes. Disabling stops the sounds, while the reserved channel is kept until
 * OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::~AudioSource() {
    Detach();
}

std::string AudioSource::Describe() const {
    return "AudioSource on '" + gameObject().Name() + "'";
}

// _system is a raw pointer, so the lifetime token is tested before it is used: the system may be
// gone before the source.
AudioDevice* AudioSource::Device() const {
    if (!_system || _systemAlive.expired()) return nullptr;
    return _system->Device();
}

AudioDevice* AudioSource::AcquireDevice() {
    if (!_system || _systemAlive.expired()) {
        _system = &AudioSystem::Of(engine());
        _systemAlive = _system->Lifetime();
        // Channels and voices of an earlier system mean nothing to this one.
        _channel = -1;
        _voice = {};
        _oneShots.clear();
    }
    return _system->Device();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    // The voice is stopped before the old clip is let go, since dropping its last owner frees the
    // sound being played.
    if (AudioDevice* device = Device()) device->Stop(_voice);
    _voice = {};
    _clip = std::move(clip);
}

void AudioSource::SetClip(const std::string& contentPath) {
    SetClip(contentPath.empty() ? nullptr : AudioSystem::Of(engine()).LoadClip(contentPath));
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) throw std::invalid_argument(Describe() + ": volume must be a number");
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group) {
    const AudioMixerGroup* found = nullptr;
    if (mixer) {
        // The group is looked up before anything changes, so an unknown name throws and leaves the
        // old routing whole.
        found = mixer->FindGroup(group);
        if (!found)
            throw std::invalid_argument(Describe() + ": mixer '" + mixer->Name() + "' has no group '" +
                                        std::string(group) + "'");
    }
    // Must come before _mixer is replaced, or the handler would stay on the old mixer.
    Detach();
    _mixer = std::move(mixer);
    _group = found;
    if (_mixer) _mixer->Changed().Add(this, &AudioSource::ApplyGain);
    ApplyGain();
}

void AudioSource::Detach() {
    if (_mixer) _mixer->Changed().Remove(this, &AudioSource::ApplyGain);
}

// A volume of 0.5 through a group at gain 0.1 gives 0.05.
float AudioSource::Gain() const {
    if (_mute) return 0.0f;
    float gain = _volume;
    if (_mixer && _group) gain *= _mixer->GainOf(*_group);
    return gain;
}

void AudioSource::ApplyGain() {
    AudioDevice* device = Device();
    if (!device) return;
    const float gain = Gain();
    device->SetGain(_voice, gain);
    // Each one-shot keeps its own scale, so a later volume change preserves their balance.
    for (const OneShot& shot : _oneShots) device->SetGain(shot.voice, gain * shot.volumeScale);
}

bool AudioSource::CanPlay(std::string_view what) {
    if (IsActiveAndEnabled()) return true;
    engine().GetLog().Warning(Describe() + " cannot " + std::string(what) +
                              ": it is disabled or its object is inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioDevice* device = AcquireDevice();
    // Stopped before MusicBusy is asked below, so that a source restarting its own music does not
    // find the stream taken by itself.
    if (device) device->Stop(_voice);
    _voice = {};
    if (!_clip) return;
    // Counted before the device is checked, so plays are recorded in runs without an output too.
    ++_playCount;
    if (!device) return;
    try {
        // Music streams on the output's one music stream; while another source holds it, this one
        // plays its clip decoded.
        if (Mix_Music* music = _clip->Music(); music && !device->MusicBusy()) {
            _voice = device->PlayMusic(*music, _loop, Gain());
        } else if (Mix_Chunk* chunk = _clip->Chunk()) {
            // Reserved at the first decoded play and used again by later ones, so a source takes
            // up no more than one.
            if (_channel < 0) _channel = device->ReserveChannel();
            _voice = device->Play(_channel, *chunk, _loop, Gain());
        }
    } catch (const std::exception& e) {
        engine().GetLog().Error(Describe() + " cannot play '" + _clip->Path() + "': " + e.what());
    }
}

// Ends the one-shots as well, whereas Play replaces only the clip's own voice.
void AudioSource::Stop() {
    if (AudioDevice* device = Device()) {
        device->Stop(_voice);
        for (const OneShot& shot : _oneShots) device->Stop(shot.voice);
    }
    _voice = {};
    _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) throw std::invalid_argument(Describe() + ": PlayOneShot needs a clip");
    if (!(volumeScale >= 0.0f) || !std::isfinite(volumeScale))
        throw std::invalid_argument(Describe() +
                                    ": a one-shot's volume scale must be a finite number of 0 or more");
    if (!CanPlay("play a one-shot")) return;
    // Recorded even when no output is open or the clip turns out empty.
    _oneShotPaths.push_back(clip->Path());
    AudioDevice* device = AcquireDevice();
    // Effects play decoded, over whatever streams.
    Mix_Chunk* chunk = device ? clip->Chunk() : nullptr;
    if (!chunk) return;
    // Finished one-shots are dropped at each new one, which keeps the list short and lets their
    // clips go.
    PruneOneShots();
    try {
        AudioDevice::Voice voice = device->PlayOneShot(*chunk, Gain() * volumeScale);
        // The entry shares ownership of the clip, so its chunk outlives the playback. It is moved
        // only after the device accepted it, as the error message below needs its path.
        _oneShots.push_back(OneShot{voice, volumeScale, std::move(clip)});
    } catch (const std::exception& e) {
        engine().GetLog().Error(Describe() + " cannot play the one-shot '" + clip->Path() + "': " + e.what());
    }
}

void AudioSource::PruneOneShots() {
    AudioDevice* device = Device();
    std::erase_if(_oneShots,
                  [device](const OneShot& shot) { return !device || !device->IsPlaying(shot.voice); });
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = Device();
    return device && device->IsPlaying(_voice);
}

double AudioSource::PlaybackTime() const {
    if (!IsPlaying() || !_clip || _clip->Frames() <= 0) return 0.0;
    // Frames are counted across loops, so the remainder is the place within the clip: 120000
    // played of a 48000-frame clip is 24000, or 0.5 seconds at 48000 Hz.
    const std::int64_t frames = Device()->FramesPlayed(_voice) % _clip->Frames();
    return static_cast<double>(frames) / _clip->Frequency();
}

std::vector<AudioDevice::Voice> AudioSource::SoundingVoices() const {
    std::vector<AudioDevice::Voice> voices;
    AudioDevice* device = Device();
    if (!device) return voices;
    if (device->IsPlaying(_voice)) voices.push_back(_voice);
    for (const OneShot& shot : _oneShots)
        if (device->IsPlaying(shot.voice)) voices.push_back(shot.voice);
    return voices;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    // With no live device there is nothing to hand back: the channel went with its system.
    if (AudioDevice* device = Device(); device && _channel >= 0) device->ReleaseChannel(_channel);
    _channel = -1;
    Detach();
}

}  // namespace engine
