#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/events/Event.h"

namespace engine {

// Exposed float parameters in decibels, and groups that sources are routed to. A source sounds at
// the gain of its group chain times its own volume; a parameter of D dB is a gain of 10^(D/20), and
// SilenceDecibels or below is silence. Sources re-apply their gains on Changed.
class AudioMixer {
public:
    static constexpr float SilenceDecibels = -80.0f;
    static float DecibelsToGain(float decibels);

    explicit AudioMixer(std::string name = "Mixer") : _name(std::move(name)) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return _name; }

    // Throws std::invalid_argument naming the parameter when the name is empty or taken, or the
    // value is not finite.
    void ExposeParameter(std::string name, float decibels = 0.0f);
    bool HasParameter(std::string_view name) const;
    // False, and nothing changes, when no parameter has that name. Throws std::invalid_argument
    // naming the parameter for a value that is not finite.
    bool SetFloat(std::string_view name, float decibels);
    // False, and `decibels` is left alone, when no parameter has that name.
    bool GetFloat(std::string_view name, float& decibels) const;

    // A group driven by `parameter` (none when empty) below `parent` (a root when null). Throws
    // std::invalid_argument naming the group when its name is empty or taken, the parameter is not
    // exposed, or the parent belongs to another mixer.
    const AudioMixerGroup& AddGroup(std::string name, std::string parameter = {},
                                    const AudioMixerGroup* parent = nullptr);
    const AudioMixerGroup* FindGroup(std::string_view name) const;
    // The gain of the group and all its parents. Feeding PCM of one's own (a video's sound track)
    // through a group means scaling it by this. Throws std::invalid_argument for a foreign group.
    float GainOf(const AudioMixerGroup& group) const;

    // Raised after a parameter's value changed.
    Event<>& Changed() { return _changed; }

private:
    float* Find(std::string_view name);
    const float* Find(std::string_view name) const;

    std::string _name;
    std::vector<std::pair<std::string, float>> _parameters;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    Event<> _changed;
};

}  // namespace engine
