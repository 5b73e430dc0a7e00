/*
 * Feeds caller-made PCM to the mixer through a ring buffer that the main thread fills and the
 * audio thread drains. The constructor starts a looping silent chunk on a reserved channel and
 * registers Fill as its effect, so the mixer hands Fill that silence to overwrite with queued
 * bytes. The queue and the pause flag are guarded by the State's mutex, while gain and the played
 * count are atomics.
 */
#include "engine/audio/PcmStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

// Frames of the looping silent chunk: short, so that the effect is called in small steps.
constexpr int SilenceFrames = 1024;

// Copies `bytes` out of a ring buffer starting at `head`.
void CopyOut(const std::vector<std::uint8_t>& ring, std::size_t head, std::uint8_t* out, std::size_t bytes) {
    // `head` must lie inside the ring and `bytes` must not exceed its size. With a ring of 4096,
    // head 4000 and 200 bytes, 96 come from the end and 104 from the start.
    const std::size_t first = std::min(bytes, ring.size() - head);
    std::memcpy(out, ring.data() + head, first);
    std::memcpy(out + first, ring.data(), bytes - first);
}

}  // namespace

void PcmStream::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

PcmStream::PcmStream(AudioSystem& system) : _system(&system), _systemAlive(system.Lifetime()) {
    AudioDevice* device = system.Device();
    if (!device) throw std::runtime_error("a PCM stream needs the audio output, and it is off");
    _format = {device->Frequency(), device->OutputChannels(), device->Format() == AUDIO_F32SYS};
    _state->bytesPerFrame = _format.BytesPerFrame();
    _state->floatSamples = _format.floatSamples;
    _silence.assign(
        static_cast<std::size_t>(SilenceFrames) * static_cast<std::size_t>(_format.BytesPerFrame()), 0);
    // SDL_mixer does not copy this buffer, so _silence must stay unchanged for as long as the
    // chunk exists.
    _chunk.reset(Mix_QuickLoad_RAW(_silence.data(), static_cast<Uint32>(_silence.size())));
    if (!_chunk)
        throw std::runtime_error(std::string("a PCM stream cannot make its chunk: ") + Mix_GetError());
    // From here on a failure must give the channel back by hand, since a destructor does not run
    // when its constructor throws.
    _channel = device->ReserveChannel();
    try {
        // The device's own gain stays at 1 (it skips the work then); Fill applies ours.
        device->Play(_channel, *_chunk, true, 1.0f);
        if (Mix_RegisterEffect(_channel, &PcmStream::Fill, nullptr, _state.get()) == 0)
            throw std::runtime_error("mixer channel " + std::to_string(_channel) +
                                     " cannot take a PCM stream: " + Mix_GetError());
        _effectRegistered = true;
    } catch (...) {
        device->ReleaseChannel(_channel);
        throw;
    }
}

PcmStream::~PcmStream() {
    // A closed device has halted the channel and dropped its effects already.
    if (!IsLive()) return;
    // The effect goes before the members are destroyed, because Fill holds a raw pointer to the
    // State.
    if (_effectRegistered) Mix_UnregisterEffect(_channel, &PcmStream::Fill);
    _system->Device()->ReleaseChannel(_channel);
}

bool PcmStream::IsLive() const {
    // The lifetime token is tested first, so _system is not dereferenced once the system is gone.
    return !_systemAlive.expired() && _system->Device() != nullptr;
}

void PcmStream::Grow(std::size_t needed) {
    std::vector<std::uint8_t>& ring = _state->ring;
    if (needed <= ring.size()) return;
    // The caller holds the mutex. An empty ring asked for 10000 bytes goes 4096, 8192, 16384; the
    // queue is then copied to the front, so head restarts at 0.
    std::size_t capacity = std::max<std::size_t>(ring.size(), 4096);
    while (capacity < needed) capacity *= 2;
    std::vector<std::uint8_t> grown(capacity);
    if (_state->size > 0) CopyOut(ring, _state->head, grown.data(), _state->size);
    ring = std::move(grown);
    _state->head = 0;
}

void PcmStream::Push(const std::uint8_t* data, std::size_t bytes) {
    if (!IsLive()) return;
    bytes -= bytes % static_cast<std::size_t>(_state->bytesPerFrame);
    if (bytes == 0) return;
    std::lock_guard lock(_state->mutex);
    Grow(_state->size + bytes);
    std::vector<std::uint8_t>& ring = _state->ring;
    // With a ring of 4096, head 3000 and 500 queued, the tail is 3500: of 1000 new bytes 596 fit
    // before the end and 404 wrap to the start.
    const std::size_t tail = (_state->head + _state->size) % ring.size();
    const std::size_t first = std::min(bytes, ring.size() - tail);
    std::memcpy(ring.data() + tail, data, first);
    std::memcpy(ring.data(), data + first, bytes - first);
    _state->size += bytes;
}

void PcmStream::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->head = 0;
    _state->size = 0;
}

void PcmStream::SetPaused(bool paused) {
    std::lock_guard lock(_state->mutex);
    _state->paused = paused;
}

bool PcmStream::IsPaused() const {
    std::lock_guard lock(_state->mutex);
    return _state->paused;
}

void PcmStream::SetGain(float gain) {
    // NaN fails the comparison and so becomes 0.
    _state->gain.store(gain > 0 ? std::min(gain, AudioDevice::MaxGain) : 0.0f);
}

std::int64_t PcmStream::QueuedFrames() const {
    std::lock_guard lock(_state->mutex);
    return static_cast<std::int64_t>(_state->size / static_cast<std::size_t>(_state->bytesPerFrame));
}

void PcmStream::Fill(int /*channel*/, void* stream, int length, void* userData) {
    State& state = *static_cast<State*>(userData);
    auto* out = static_cast<std::uint8_t*>(stream);
    const auto total = static_cast<std::size_t>(length);
    std::size_t taken = 0;
    {
        std::lock_guard lock(state.mutex);
        if (!state.paused) {
            const std::size_t wanted = total - total % static_cast<std::size_t>(state.bytesPerFrame);
            // Both values are whole frames, so the queue never splits one. For 4096 bytes wanted,
            // 1000 queued and 4-byte frames, 1000 are taken, 3096 are zeroed below and 250 frames
            // are counted.
            taken = std::min(wanted, state.size);
            if (taken > 0) {
                CopyOut(state.ring, state.head, out, taken);
                state.head = (state.head + taken) % state.ring.size();
                state.size -= taken;
            }
        }
    }
    std::memset(out + taken, 0, total - taken);
    if (taken == 0) return;
    state.framesPlayed.fetch_add(static_cast<std::int64_t>(taken) / state.bytesPerFrame);

    const float gain = state.gain.load(std::memory_order_relaxed);
    if (gain == 1.0f) return;
    if (state.floatSamples) {
        auto* samples = reinterpret_cast<float*>(out);
        for (std::size_t i = 0; i < taken / sizeof(float); ++i) samples[i] *= gain;
        return;
    }
    auto* samples = reinterpret_cast<Sint16*>(out);
    for (std::size_t i = 0; i < taken / sizeof(Sint16); ++i) {
        // At gain 2 a sample of 30000 becomes 60000, which is held at 32767; unclamped it would
        // not fit a Sint16.
        const float scaled = std::clamp(static_cast<float>(samples[i]) * gain, -32768.0f, 32767.0f);
        samples[i] = static_cast<Sint16>(std::lrint(scaled));
    }
}

}  // namespace engine
