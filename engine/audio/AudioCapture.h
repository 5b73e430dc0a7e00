#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/PcmFormat.h"

namespace engine {

class AudioDevice;

// What the open output mixes, copied out as it is mixed (SDL_mixer's post-mix hook), for a recording.
// Live: the device runs on its own clock and the copy follows it (a window). GameTime: the device's
// mixing is held back and let run only by MixUntil, so that every sample is mixed with the game's state
// at its own game time (headless, where frames run faster than real time). One capture at a time.
class AudioCapture {
public:
    enum class Pace { Live, GameTime };

    // Throws std::runtime_error when the device's SDL audio device cannot be found (GameTime needs it).
    AudioCapture(AudioDevice& device, Pace pace);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    const PcmFormat& Format() const { return _format; }
    Pace GetPace() const { return _pace; }

    // GameTime: lets the device mix until `frames` sample frames have been mixed since the capture began,
    // then holds it again. False when the mixer did not get there within a few seconds (it is stuck).
    // Live: does nothing and returns true.
    bool MixUntil(std::int64_t frames);
    // Appends what was mixed since the last call (interleaved, in Format()) to `out`.
    void Take(std::vector<std::uint8_t>& out);

private:
    // Shared with the audio thread through the hook's user data.
    struct State {
        std::mutex mutex;
        std::condition_variable mixed;
        std::vector<std::uint8_t> pending;
        std::int64_t framesMixed = 0;
        std::int64_t target = 0;
        int bytesPerFrame = 4;
        std::uint32_t deviceId = 0;
        bool gated = false;  // GameTime: the device pauses itself once the target is reached
    };

    static void PostMix(void* userData, std::uint8_t* stream, int length);

    Pace _pace;
    PcmFormat _format;
    std::unique_ptr<State> _state = std::make_unique<State>();
    bool _locked = false;
};

}  // namespace engine
