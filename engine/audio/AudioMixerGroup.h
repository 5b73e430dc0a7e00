#pragma once

#include <string>

namespace engine {

class AudioMixer;

// A bus of an AudioMixer that sources are routed to. Its gain is that of its parameter (1 without
// one) times its parent's. Made by AudioMixer::AddGroup and owned by the mixer.
class AudioMixerGroup {
public:
    class Key {
        Key() = default;
        friend class AudioMixer;
    };
    AudioMixerGroup(Key, const AudioMixer& mixer, std::string name, std::string parameter,
                    const AudioMixerGroup* parent)
        : _mixer(mixer), _name(std::move(name)), _parameter(std::move(parameter)), _parent(parent) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const AudioMixer& Mixer() const { return _mixer; }
    const std::string& Name() const { return _name; }
    // The exposed parameter that drives the group; empty when none does.
    const std::string& Parameter() const { return _parameter; }
    const AudioMixerGroup* Parent() const { return _parent; }

private:
    const AudioMixer& _mixer;
    std::string _name;
    std::string _parameter;
    const AudioMixerGroup* _parent;
};

}  // namespace engine
