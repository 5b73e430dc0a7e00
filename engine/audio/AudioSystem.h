// engine/audio: sound on SDL_mixer. Music and overlapping one-shots played by AudioSource
// components, routed through AudioMixer groups whose exposed parameters are decibels, plus PcmStream
// for sound made elsewhere (a video's sound track).
// Configured by AudioConfig, given once to AudioSystem::Open (the Application does it): the content
// folder clips are read from, whether to open an output at all (headless game runs do not), headless
// (dummy output), driver and buffer sizes. Music streams from its file (SDL_mixer's one music stream);
// effects are decoded into memory.
// Depends on core (components, the engine's services), SDL2 and SDL2_mixer.
// Parts: AudioSystem is the engine's service; it owns the AudioDevice (the open output and its
// channels) and the AudioClip cache. Sources take channels from the device and clips from the system;
// a mixer is a plain shared object the game builds and hands to its sources.

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/audio/AlsaMessageRoute.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConfig.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class Engine;

// The engine's audio: the output device and the clip cache, a service of the engine on a
// project-scene object "AudioSystem" so that it lasts the whole run. The device opens when the component
// wakes. When it cannot open, one warning is logged (an error for a config that makes no sense) and
// everything carries on silently: sources still hold and record what they play, and clips still report
// missing files.
class AudioSystem final : public Component {
public:
    explicit AudioSystem(AudioConfig config = {}) : _config(std::move(config)) {}

    // The engine's audio system; made on first use with the default config.
    static AudioSystem& Of(Engine& engine);
    // Makes the engine's audio system with `config`. Throws std::logic_error when it already has one.
    static AudioSystem& Open(Engine& engine, AudioConfig config);

    const AudioConfig& Config() const { return _config; }
    // Null while running silently.
    AudioDevice* Device() const { return _device.get(); }

    // The clip at `contentPath` under the content folder, loaded once and then shared. An empty path
    // gives null (no clip). A file that is missing or cannot be decoded logs one error naming the
    // path and gives an empty clip.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& contentPath);
    // Forgets loaded clips (after content changed on disk): the next LoadClip decodes the file again.
    // Clips still held play on from their own samples.
    void ClearClipCache() { _clips.clear(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> Decode(const std::string& contentPath);

    AudioConfig _config;
    // Outlives the device, which the sound library may still talk about as it closes.
    std::unique_ptr<AlsaMessageRoute> _alsaMessages;
    std::unique_ptr<AudioDevice> _device;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
};

}  // namespace engine
