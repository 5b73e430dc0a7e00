#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/PcmFormat.h"

struct Mix_Chunk;

namespace engine {

class AudioSystem;

// Sound made by the caller (a video's sound track), played on a mixer channel of its own. The
// channel loops a silent chunk, and an effect on it replaces that silence with the PCM pushed here,
// scaled by the stream's gain; with nothing queued it stays silent. The stream outlives its audio
// system safely: once the system is gone it plays nothing and Push drops what it is given.
// Control calls come from the main thread; the audio thread only drains the queue.
class PcmStream {
public:
    // Reserves a channel of the system's device. Throws std::runtime_error when the audio output is
    // off.
    explicit PcmStream(AudioSystem& system);
    ~PcmStream();
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;

    // The output's format; everything pushed must be in it.
    const PcmFormat& Format() const { return _format; }
    // Whether the device it plays on is still open.
    bool IsLive() const;

    // Appends whole frames (a trailing partial frame is dropped).
    void Push(const std::uint8_t* data, std::size_t bytes);
    // Drops everything queued and not yet played.
    void Clear();
    // A paused stream outputs silence and keeps its queue.
    void SetPaused(bool paused);
    bool IsPaused() const;
    // 0 and up (capped like every channel gain); NaN is silence.
    void SetGain(float gain);

    std::int64_t QueuedFrames() const;
    // Frames taken from the queue and mixed so far.
    std::int64_t FramesPlayed() const { return _state->framesPlayed.load(); }

private:
    // Shared with the audio thread through the effect's user data.
    struct State {
        std::mutex mutex;
        std::vector<std::uint8_t> ring;  // capacity grows by doubling, guarded by mutex
        std::size_t head = 0;            // first queued byte
        std::size_t size = 0;            // queued bytes
        bool paused = false;
        int bytesPerFrame = 4;
        bool floatSamples = false;
        std::atomic<float> gain{1.0f};
        std::atomic<std::int64_t> framesPlayed{0};
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };

    static void Fill(int channel, void* stream, int length, void* userData);
    void Grow(std::size_t needed);

    AudioSystem* _system;
    std::weak_ptr<const void> _systemAlive;
    PcmFormat _format;
    int _channel = -1;
    std::vector<std::uint8_t> _silence;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _chunk;
    std::unique_ptr<State> _state = std::make_unique<State>();
    bool _effectRegistered = false;
};

}  // namespace engine
