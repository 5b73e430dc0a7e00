/*
 * Opens the process's SDL_mixer output, hands out its channels and starts sounds on them. Reserved
 * channels serve Play, the others serve PlayOneShot, and both go through Start; the music stream
 * has its own path beside them. Each start takes a fresh number from _nextTicket and returns it in
 * the Voice, and the methods that take a Voice compare it through Owns before they act. The main
 * thread sets gains and reads progress through the atomics in Channel, while ApplyGain uses them
 * on the audio thread.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

namespace {

// Starts SDL's audio subsystem, on `driver` when one is named. The driver is forced through the
// hint only for this call: hints are process-wide and later runs must not inherit ours.
void StartAudioSubsystem(const std::string& driver) {
    // A running subsystem keeps its driver, so a named one has no effect then. The call is still
    // needed: SDL counts the starts, and the destructor's quit gives back this one.
    if (driver.empty() || SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw std::runtime_error(std::string("SDL audio cannot start: ") + SDL_GetError());
        return;
    }
    std::optional<std::string> previous;
    // The text is copied because SDL owns the pointer and the hint is about to change.
    if (const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER)) previous = hint;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int result = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The error is copied before the hint calls below, which could replace SDL's message.
    const std::string error = result != 0 ? SDL_GetError() : "";
    // Resetting drops the override and falls back to the environment's value. A hint the program
    // had set itself is lost by that, so it is put back when the value now differs from the one
    // saved.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    const char* now = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (previous && (!now || *previous != now)) SDL_SetHint(SDL_HINT_AUDIODRIVER, previous->c_str());
    if (result != 0) throw std::runtime_error("SDL audio driver '" + driver + "' cannot start: " + error);
}

// The disk driver takes the device name as the file it writes.
const char* NullDevice() {
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

void CheckConfig(const AudioConfig& config) {
    auto fail = [](const std::string& what) { throw std::invalid_argument("audio config: " + what); };
    if (config.frequency < 8000 || config.frequency > 192000)
        fail("frequency must be 8000 to 192000 Hz, not " + std::to_string(config.frequency));
    if (config.outputChannels < 1 || config.outputChannels > 8)
        fail("output channels must be 1 to 8, not " + std::to_string(config.outputChannels));
    if (config.bufferFrames < 16 || config.bufferFrames > 65536)
        fail("buffer frames must be 16 to 65536, not " + std::to_string(config.bufferFrames));
    if (config.mixChannels < 1 || config.mixChannels > AudioDevice::MaxChannels)
        fail("mix channels must be 1 to " + std::to_string(AudioDevice::MaxChannels) + ", not " +
             std::to_string(config.mixChannels));
}

}  // namespace

AudioDevice::AudioDevice(const AudioConfig& config) {
    CheckConfig(config);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the mixer is open, so anything but 0 means somebody
    // else holds it.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        throw std::runtime_error(
            "SDL_mixer is already open in this process (another audio system is running)");

    // Mixing held to game time must not be held to the clock as well: the dummy driver sleeps a buffer's
    // length after each one, the disk driver as long as it is told (not at all), writing to nowhere.
    const bool gameTime = config.headless && config.mixInGameTime;
    if (gameTime) SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    StartAudioSubsystem(config.headless ? std::string(gameTime ? "disk" : "dummy") : config.driver);
    _subsystemStarted = true;
    try {
        // The disk driver announces itself on stderr as it opens.
        const SDL_LogPriority audioLog = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
        // This threshold lies above every real priority, so nothing in the category is logged. The
        // old one is restored before the result is tested, so a failed opening restores it too.
        if (gameTime) SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        const int opened =
            Mix_OpenAudioDevice(config.frequency, AUDIO_S16SYS, config.outputChannels, config.bufferFrames,
                                gameTime ? NullDevice() : nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, audioLog);
        if (opened != 0)
            throw std::runtime_error(std::string("the audio output cannot be opened: ") + Mix_GetError());
        _mixerOpen = true;
        // The flags let the device change the rate and the channel count, so the real values are
        // read back; clip conversion and frame counts depend on them.
        Mix_QuerySpec(&frequency, &format, &channels);
        if (format != AUDIO_S16SYS && format != AUDIO_F32SYS)
            throw std::runtime_error("the audio output opened with the unsupported sample format " +
                                     std::to_string(format));
        _frequency = frequency;
        _outputChannels = channels;
        _format = format;
        // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, float stereo 8.
        _bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        Grow(config.mixChannels);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so what was opened is undone
        // here, the mixer before the subsystem.
        if (_mixerOpen) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw;
    }
}

AudioDevice::~AudioDevice() {
    if (_mixerOpen) Mix_HaltMusic();
    // Closing halts every channel and drops the effects before the channel states go away.
    if (_mixerOpen) Mix_CloseAudio();
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Keeps _channels in step with SDL_mixer, so that an index means the same channel in both. The
// states are held by pointer because registered effects keep their addresses, which must survive
// the vector's growth. When fewer channels are made than asked for, those made stay usable and the
// shortfall throws.
void AudioDevice::Grow(int count) {
    const int old = ChannelCount();
    if (count <= old) return;
    const int made = Mix_AllocateChannels(count);
    for (int i = old; i < made; ++i) {
        _channels.push_back(std::make_unique<Channel>(_format, _bytesPerFrame));
        // Full volume: the gain effect does the scaling.
        Mix_Volume(i, MIX_MAX_VOLUME);
    }
    if (made < count)
        throw std::runtime_error("SDL_mixer cannot make " + std::to_string(count) + " channels");
}

// Takes an idle channel or adds some, but never cuts off a sounding one-shot as FreeChannel may.
int AudioDevice::ReserveChannel() {
    for (int i = 0; i < ChannelCount(); ++i)
        if (!_channels[i]->reserved && !Mix_Playing(i)) {
            _channels[i]->reserved = true;
            return i;
        }
    if (ChannelCount() >= MaxChannels)
        throw std::runtime_error("no mixer channel is free to reserve (all " + std::to_string(MaxChannels) +
                                 " are busy)");
    const int channel = ChannelCount();
    // Doubling turns 16 channels into 32, up to MaxChannels; the old count is the index of the
    // first new one.
    Grow(std::min(MaxChannels, channel * 2));
    _channels[channel]->reserved = true;
    return channel;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= ChannelCount()) return;
    Mix_HaltChannel(channel);
    _channels[channel]->reserved = false;
    // A new ticket makes the former owner's voices stale, so they cannot reach whatever plays here
    // next.
    _channels[channel]->ticket = ++_nextTicket;
}

// Tries an idle channel, then growth, and only at the limit gives up a sounding one. The index
// alone is returned: Start halts whatever still plays there.
int AudioDevice::FreeChannel() {
    for (int i = 0; i < ChannelCount(); ++i)
        if (!_channels[i]->reserved && !Mix_Playing(i)) return i;
    if (ChannelCount() < MaxChannels) {
        const int channel = ChannelCount();
        Grow(std::min(MaxChannels, channel * 2));
        return channel;
    }
    // Every channel sounds: the oldest one-shot gives way.
    int oldest = -1;
    // startedAt comes from the rising ticket counter, so the smallest value is the earliest start.
    // Reserved channels are passed over whatever their age.
    for (int i = 0; i < ChannelCount(); ++i)
        if (!_channels[i]->reserved && (oldest < 0 || _channels[i]->startedAt < _channels[oldest]->startedAt))
            oldest = i;
    if (oldest < 0)
        throw std::runtime_error("no mixer channel is free for a one-shot (all " +
                                 std::to_string(MaxChannels) + " are reserved)");
    return oldest;
}

AudioDevice::Voice AudioDevice::Play(int channel, Mix_Chunk& chunk, bool loop, float gain) {
    if (channel < 0 || channel >= ChannelCount() || !_channels[channel]->reserved)
        throw std::logic_error("mixer channel " + std::to_string(channel) + " is not reserved");
    // SDL_mixer counts repeats: -1 loops without end, 0 plays once.
    return Start(channel, chunk, loop ? -1 : 0, gain);
}

AudioDevice::Voice AudioDevice::PlayOneShot(Mix_Chunk& chunk, float gain) {
    return Start(FreeChannel(), chunk, 0, gain);
}

AudioDevice::Voice AudioDevice::PlayMusic(Mix_Music& music, bool loop, float gain) {
    // Cleared first, so that after a failed start no earlier voice still claims the stream.
    _musicTicket = 0;
    if (Mix_PlayMusic(&music, loop ? -1 : 0) != 0)
        throw std::runtime_error(std::string("the music stream cannot play: ") + Mix_GetError());
    _music = &music;
    // The ticket must be set before SetGain, which ignores a voice that Owns does not recognise.
    _musicTicket = ++_nextTicket;
    const Voice voice{MusicChannel, _musicTicket};
    SetGain(voice, gain);
    return voice;
}

bool AudioDevice::MusicBusy() const {
    return _musicTicket != 0 && Mix_PlayingMusic() != 0;
}

// Puts a chunk on the channel whatever it held before. The old sound and effect go first, so that
// the audio thread no longer touches the state while its count and gain are reset.
AudioDevice::Voice AudioDevice::Start(int channel, Mix_Chunk& chunk, int loops, float gain) {
    Channel& state = *_channels[channel];
    // Halting a sounding channel drops its effects; a silent one may still hold ours.
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    state.bytesMixed.store(0);
    state.gain.store(SafeGain(gain));
    state.ticket = ++_nextTicket;
    // Kept apart from the ticket, which ReleaseChannel also renews; this changes only when a sound
    // starts.
    state.startedAt = state.ticket;
    // Registered before playing, so that the first buffer is already scaled and counted. Here 0
    // means failure.
    if (Mix_RegisterEffect(channel, &AudioDevice::ApplyGain, nullptr, &state) == 0)
        throw std::runtime_error("mixer channel " + std::to_string(channel) +
                                 " cannot take its gain: " + Mix_GetError());
    if (Mix_PlayChannel(channel, &chunk, loops) < 0) {
        Mix_UnregisterAllEffects(channel);
        throw std::runtime_error("mixer channel " + std::to_string(channel) +
                                 " cannot play: " + Mix_GetError());
    }
    return Voice{channel, state.ticket};
}

// MusicChannel is negative and is handled before the range check. A default voice, on channel -1,
// is owned by nobody.
bool AudioDevice::Owns(const Voice& voice) const {
    if (voice.channel == MusicChannel) return voice.ticket != 0 && voice.ticket == _musicTicket;
    return voice.channel >= 0 && voice.channel < ChannelCount() &&
           _channels[voice.channel]->ticket == voice.ticket;
}

void AudioDevice::Stop(const Voice& voice) {
    if (!Owns(voice)) return;
    if (voice.channel == MusicChannel) {
        Mix_HaltMusic();
        _musicTicket = 0;
        return;
    }
    // The ticket stays, so FramesPlayed still tells how far the stopped sound came until the
    // channel is started again or released.
    Mix_HaltChannel(voice.channel);
}

void AudioDevice::SetGain(const Voice& voice, float gain) {
    if (!Owns(voice)) return;
    if (voice.channel == MusicChannel) {
        // With 128 steps, a gain of 0.5 becomes 64, and 2.0 is held at 128. Gains below 1/256
        // round to silence.
        Mix_VolumeMusic(static_cast<int>(std::lround(std::min(SafeGain(gain), 1.0f) * MIX_MAX_VOLUME)));
        return;
    }
    _channels[voice.channel]->gain.store(SafeGain(gain));
}

bool AudioDevice::IsPlaying(const Voice& voice) const {
    if (voice.channel == MusicChannel) return Owns(voice) && Mix_PlayingMusic() != 0;
    return Owns(voice) && Mix_Playing(voice.channel) != 0;
}

std::int64_t AudioDevice::FramesPlayed(const Voice& voice) const {
    if (!Owns(voice)) return 0;
    if (voice.channel == MusicChannel) {
        // A clip freed while it played halted the stream first: its music is not touched then.
        if (!Mix_PlayingMusic()) return 0;
        const double position = Mix_GetMusicPosition(_music);
        // 1.5 seconds at 48000 Hz is 72000 frames; a negative position, given when the stream
        // cannot tell, counts as 0.
        return position > 0 ? std::llround(position * _frequency) : 0;
    }
    const Channel& state = *_channels[voice.channel];
    return state.bytesMixed.load() / state.bytesPerFrame;
}

float AudioDevice::Gain(int channel) const {
    if (channel < 0 || channel >= ChannelCount())
        throw std::out_of_range("no mixer channel " + std::to_string(channel));
    return _channels[channel]->gain.load();
}

float AudioDevice::SafeGain(float gain) {
    if (!(gain > 0)) return 0;  // NaN too
    return std::min(gain, MaxGain);
}

// Called on the audio thread with each buffer of the channel, before it is mixed with the others.
// Relaxed order is enough because the gain and the count do not depend on each other.
void AudioDevice::ApplyGain(int /*channel*/, void* stream, int length, void* userData) {
    Channel& state = *static_cast<Channel*>(userData);
    // Counted ahead of the early returns, so that a muted sound still advances.
    state.bytesMixed.fetch_add(length, std::memory_order_relaxed);
    const float gain = state.gain.load(std::memory_order_relaxed);
    if (gain == 1.0f) return;
    if (gain == 0.0f) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    if (state.format == AUDIO_F32SYS) {
        auto* samples = static_cast<float*>(stream);
        const std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
        for (std::size_t i = 0; i < count; ++i) samples[i] *= gain;
        return;
    }
    auto* samples = static_cast<Sint16*>(stream);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(Sint16);
    for (std::size_t i = 0; i < count; ++i) {
        // A sample of 20000 at gain 2 would be 40000, which does not fit 16 bits; it is held at
        // 32767. The float branch needs no such limit to store its result.
        const float scaled = std::clamp(static_cast<float>(samples[i]) * gain, -32768.0f, 32767.0f);
        samples[i] = static_cast<Sint16>(std::lrint(scaled));
    }
}

}  // namespace engine
