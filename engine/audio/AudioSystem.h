#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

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

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> Decode(const std::string& contentPath);

    AudioConfig _config;
    std::unique_ptr<AudioDevice> _device;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _clips;
};

}  // namespace engine
