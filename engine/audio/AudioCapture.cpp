#include "engine/audio/AudioCapture.h"

#include <chrono>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

// SDL_mixer does not say which SDL device it opened; it is the one playback device open, since only
// one mixer can be (AudioDevice sees to it).
SDL_AudioDeviceID FindMixerDevice() {
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        if (found != 0)
            throw std::runtime_error("more than one audio device is open: the mixer's is unknown");
        found = id;
    }
    if (found == 0) throw std::runtime_error("the mixer's audio device is not open");
    return found;
}

// How long MixUntil waits for the audio thread before it calls the mixer stuck.
constexpr auto kMixTimeout = std::chrono::seconds(5);

}  // namespace

AudioCapture::AudioCapture(AudioDevice& device, Pace pace)
    : _pace(pace), _format{device.Frequency(), device.OutputChannels(), device.Format() == AUDIO_F32SYS} {
    _state->bytesPerFrame = _format.BytesPerFrame();
    if (_pace == Pace::GameTime) {
        _state->deviceId = FindMixerDevice();
        _state->gated = true;
        // Held from here on except inside MixUntil: the audio thread mixes only while it waits there.
        SDL_LockAudioDevice(_state->deviceId);
        _locked = true;
    }
    Mix_SetPostMix(&AudioCapture::PostMix, _state.get());
}

AudioCapture::~AudioCapture() {
    Mix_SetPostMix(nullptr, nullptr);
    if (_pace != Pace::GameTime) return;
    SDL_PauseAudioDevice(_state->deviceId, 0);
    // The device cannot close while this lock is held: its thread would never finish.
    if (_locked) SDL_UnlockAudioDevice(_state->deviceId);
}

bool AudioCapture::MixUntil(std::int64_t frames) {
    if (_pace != Pace::GameTime) return true;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->framesMixed >= frames) return true;
        _state->target = frames;
    }
    SDL_PauseAudioDevice(_state->deviceId, 0);
    SDL_UnlockAudioDevice(_state->deviceId);
    _locked = false;
    bool reached = false;
    {
        std::unique_lock lock(_state->mutex);
        reached = _state->mixed.wait_for(lock, kMixTimeout,
                                         [this] { return _state->framesMixed >= _state->target; });
    }
    SDL_LockAudioDevice(_state->deviceId);
    _locked = true;
    // After a timeout the device may still be running.
    SDL_PauseAudioDevice(_state->deviceId, 1);
    return reached;
}

void AudioCapture::Take(std::vector<std::uint8_t>& out) {
    std::lock_guard lock(_state->mutex);
    out.insert(out.end(), _state->pending.begin(), _state->pending.end());
    _state->pending.clear();
}

void AudioCapture::PostMix(void* userData, std::uint8_t* stream, int length) {
    State& state = *static_cast<State*>(userData);
    std::lock_guard lock(state.mutex);
    state.pending.insert(state.pending.end(), stream, stream + length);
    state.framesMixed += length / state.bytesPerFrame;
    if (state.gated && state.framesMixed >= state.target) {
        // Paused, the device mixes nothing (and advances no sound) until MixUntil lets it go again. The
        // device's lock is SDL's recursive mutex, already held by this thread here.
        SDL_PauseAudioDevice(state.deviceId, 1);
        state.mixed.notify_all();
    }
}

}  // namespace engine
