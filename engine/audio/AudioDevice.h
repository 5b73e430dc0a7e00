#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioConfig.h"

struct Mix_Chunk;
// SDL_mixer's own name for the type, so that this header need not include SDL_mixer.
struct _Mix_Music;                    // NOLINT(bugprone-reserved-identifier)
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

// The open SDL_mixer output and its channels. SDL_mixer's state is process-wide, so one device is
// open at a time. Each channel scales its sound by its own float gain in a mixer effect, which keeps
// quiet levels exact (SDL_mixer's own volume has 128 steps) and lets a gain go above 1.
// Main thread only; the mixing itself runs on SDL's audio thread.
class AudioDevice {
public:
    // A sound started on a channel. It goes stale once the channel is given another sound, so a
    // voice kept by its owner never touches someone else's sound.
    struct Voice {
        int channel = -1;
        std::uint64_t ticket = 0;
        bool operator==(const Voice&) const = default;
    };

    // Highest number of mixer channels; past it a new one-shot takes over the oldest one.
    static constexpr int MaxChannels = 256;
    // Gains are capped here (+40 dB) so that no setting can overflow the arithmetic.
    static constexpr float MaxGain = 100.0f;
    // The channel number of the voice of the music stream.
    static constexpr int MusicChannel = -2;

    // Starts SDL audio and opens the mixer. Throws std::runtime_error with SDL's reason when no
    // output can be opened, or when SDL_mixer is already open in this process.
    explicit AudioDevice(const AudioConfig& config);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The output as opened (the device may differ from what was asked).
    int Frequency() const { return _frequency; }
    int OutputChannels() const { return _outputChannels; }
    // SDL_AudioFormat of the output; clips are converted to it on load.
    std::uint16_t Format() const { return _format; }
    int BytesPerFrame() const { return _bytesPerFrame; }
    int ChannelCount() const { return static_cast<int>(_channels.size()); }

    // A channel kept for one owner (a source's own clip, a video's sound track) until released.
    int ReserveChannel();
    // Stops the channel and returns it to the pool.
    void ReleaseChannel(int channel);

    // Starts the chunk from its beginning on a reserved channel, replacing what that channel played.
    // Throws std::runtime_error with SDL_mixer's reason when it cannot start.
    Voice Play(int channel, Mix_Chunk& chunk, bool loop, float gain);
    // Plays the chunk once on a channel that is neither reserved nor sounding, adding channels when
    // all are busy. Throws like Play.
    Voice PlayOneShot(Mix_Chunk& chunk, float gain);

    // Streams `music` from its file on the output's one music stream, from its start, replacing the
    // stream that played. Its gain goes in SDL_mixer's 128 steps and stops at 1. Throws like Play.
    Voice PlayMusic(Mix_Music& music, bool loop, float gain);
    // Whether a voice sounds on the music stream.
    bool MusicBusy() const;

    // These do nothing for a stale voice.
    void Stop(const Voice& voice);
    void SetGain(const Voice& voice, float gain);
    bool IsPlaying(const Voice& voice) const;
    // Sample frames of the voice's sound mixed so far, every loop counted.
    std::int64_t FramesPlayed(const Voice& voice) const;

    // The gain the channel's effect applies now.
    float Gain(int channel) const;

private:
    // Shared with the audio thread through the effect's user data: only the atomics change while
    // the effect is registered.
    struct Channel {
        Channel(std::uint16_t f, int b) : format(f), bytesPerFrame(b) {}
        const std::uint16_t format;
        const int bytesPerFrame;
        std::atomic<float> gain{1.0f};
        std::atomic<std::int64_t> bytesMixed{0};
        // Main thread only.
        std::uint64_t ticket = 0;
        std::uint64_t startedAt = 0;
        bool reserved = false;
    };

    static void ApplyGain(int channel, void* stream, int length, void* userData);
    static float SafeGain(float gain);
    bool Owns(const Voice& voice) const;
    void Grow(int count);
    int FreeChannel();
    Voice Start(int channel, Mix_Chunk& chunk, int loops, float gain);

    std::vector<std::unique_ptr<Channel>> _channels;
    std::uint64_t _nextTicket = 0;
    std::uint64_t _musicTicket = 0;
    Mix_Music* _music = nullptr;
    int _frequency = 0;
    int _outputChannels = 0;
    std::uint16_t _format = 0;
    int _bytesPerFrame = 0;
    bool _subsystemStarted = false;
    bool _mixerOpen = false;
};

}  // namespace engine
