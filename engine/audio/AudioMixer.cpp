/*
 * Turns named decibel parameters into the linear gains that sources play at. Groups hold only a
 * parameter's name and a parent, so GainOf looks the values up anew on each call and no cached
 * gain can go stale. Parameters must be exposed before the groups they drive. SetFloat stores a
 * value and then raises Changed, on which sources ask for their gain again.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

namespace engine {

float AudioMixer::DecibelsToGain(float decibels) {
    // Silence is an exact 0, where the formula would still give 0.0001 at -80 dB. Above it, -20 dB
    // gives 0.1 and +20 dB gives 10.
    if (decibels <= SilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// The pointer is for immediate use: exposing another parameter may move the vector's elements.
float* AudioMixer::Find(std::string_view name) {
    for (auto& [key, value] : _parameters)
        if (key == name) return &value;
    return nullptr;
}

const float* AudioMixer::Find(std::string_view name) const {
    return const_cast<AudioMixer*>(this)->Find(name);
}

void AudioMixer::ExposeParameter(std::string name, float decibels) {
    if (name.empty()) throw std::invalid_argument("mixer '" + _name + "': a parameter needs a name");
    if (Find(name))
        throw std::invalid_argument("mixer '" + _name + "' already has a parameter '" + name + "'");
    if (!std::isfinite(decibels))
        throw std::invalid_argument("mixer '" + _name + "': parameter '" + name + "' needs a finite value");
    _parameters.emplace_back(std::move(name), decibels);
}

bool AudioMixer::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    float* value = Find(name);
    if (!value) return false;
    if (!std::isfinite(decibels))
        throw std::invalid_argument("mixer '" + _name + "': parameter '" + std::string(name) +
                                    "' cannot be set to a value that is not finite");
    // An unchanged value still counts as found, but raises no event.
    if (*value == decibels) return true;
    *value = decibels;
    _changed.Invoke();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const float* value = Find(name);
    if (!value) return false;
    decibels = *value;
    return true;
}

const AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string parameter,
                                            const AudioMixerGroup* parent) {
    if (name.empty()) throw std::invalid_argument("mixer '" + _name + "': a group needs a name");
    if (FindGroup(name))
        throw std::invalid_argument("mixer '" + _name + "' already has a group '" + name + "'");
    if (!parameter.empty() && !Find(parameter))
        throw std::invalid_argument("mixer '" + _name + "': group '" + name + "' is driven by '" + parameter +
                                    "', which is not an exposed parameter");
    // A parent must already exist in this mixer and cannot be changed later, so each chain ends at
    // a root.
    if (parent && &parent->Mixer() != this)
        throw std::invalid_argument("mixer '" + _name + "': the parent of group '" + name +
                                    "' belongs to mixer '" + parent->Mixer().Name() + "'");
    // Held by pointer, so that references given out and parent links stay valid as the vector
    // grows.
    _groups.push_back(std::make_unique<AudioMixerGroup>(AudioMixerGroup::Key{}, *this, std::move(name),
                                                        std::move(parameter), parent));
    return *_groups.back();
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups)
        if (group->Name() == name) return group.get();
    return nullptr;
}

float AudioMixer::GainOf(const AudioMixerGroup& group) const {
    if (&group.Mixer() != this)
        throw std::invalid_argument("group '" + group.Name() + "' belongs to mixer '" + group.Mixer().Name() +
                                    "', not to '" + _name + "'");
    float gain = 1.0f;
    // A group at -20 dB below a parent at -20 dB gives 0.1 * 0.1 = 0.01. Find cannot return null
    // here: AddGroup checked the name, and parameters are not removed.
    for (const AudioMixerGroup* g = &group; g; g = g->Parent())
        if (!g->Parameter().empty()) gain *= DecibelsToGain(*Find(g->Parameter()));
    return gain;
}

}  // namespace engine
