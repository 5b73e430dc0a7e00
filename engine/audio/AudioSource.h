#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays clips from an object: its own clip on a mixer channel it keeps for itself, and any number of
// overlapping one-shots on free channels. It sounds at volume x the gain of its mixer group (0 when
// muted) and follows the mixer as its parameters change. A disabled or inactive source plays
// nothing and stops what it played. It keeps a record of what it held and played, which also works
// while the audio output is off.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    // Null for no clip. Giving it another clip stops the one playing.
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // Loads through the engine's audio system; an empty path means no clip.
    void SetClip(const std::string& contentPath);

    float Volume() const { return _volume; }
    // Clamped to 0..1. Throws std::invalid_argument naming the source for NaN.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }

    // Routes the source to a group of `mixer`; a null mixer sends it straight to the output. Throws
    // std::invalid_argument naming the source and the group when the mixer has no such group.
    void SetOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group);
    const std::shared_ptr<AudioMixer>& OutputMixer() const { return _mixer; }
    const AudioMixerGroup* OutputGroup() const { return _group; }

    // What the source sounds at now: 0 when muted, else volume x the group chain's gain.
    float Gain() const;

    // Plays the clip from its start, restarting it when it already plays. Without a clip it plays
    // nothing.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Plays `clip` once at Gain() x volumeScale, over whatever already sounds; the source's own clip
    // is left alone. Throws std::invalid_argument naming the source for a null clip or a scale that
    // is negative or not finite.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // Whether the source's own clip is sounding (one-shots do not count).
    bool IsPlaying() const;
    // Seconds into the clip that plays; 0 when none does.
    double PlaybackTime() const;

    // The record: how many times Play started a clip, and the path of every one-shot, in order.
    int PlayCount() const { return _playCount; }
    const std::vector<std::string>& OneShots() const { return _oneShotPaths; }
    // The voices of this source still sounding: its clip first, then its one-shots.
    std::vector<AudioDevice::Voice> SoundingVoices() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioDevice::Voice voice;
        float volumeScale;
        std::shared_ptr<const AudioClip> clip;  // kept while it may sound
    };

    // The live device, or null while audio is off or gone.
    AudioDevice* Device() const;
    // Resolves the audio system on first use.
    AudioDevice* AcquireDevice();
    void ApplyGain();
    void PruneOneShots();
    bool CanPlay(std::string_view what);
    void Detach();
    std::string Describe() const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    std::shared_ptr<AudioMixer> _mixer;
    const AudioMixerGroup* _group = nullptr;

    AudioSystem* _system = nullptr;
    std::weak_ptr<const void> _systemAlive;
    int _channel = -1;
    AudioDevice::Voice _voice;
    std::vector<OneShot> _oneShots;

    int _playCount = 0;
    std::vector<std::string> _oneShotPaths;
};

}  // namespace engine
