#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/record/RecordSettings.h"

namespace engine {

class Mp4Encoder;

// An Mp4Encoder on a thread of its own behind a bounded queue, so that a run's frames do not wait for
// the encoding. When the queue is full the frame that comes waits for room (the run slows down rather
// than lose a picture); the waits are counted for the closing report. An encoder failure is kept and
// reported by Error and Finish; from then on what comes is dropped, and the run itself goes on.
class Recorder {
public:
    // A picture in the queue: RGBA rows `pitch` bytes apart, shown from `seconds` for `duration`.
    struct Picture {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        int pitch = 0;
        double seconds = 0;
        double duration = 0;
    };
    struct Stats {
        std::int64_t pictures = 0;     // written to the file
        std::int64_t soundFrames = 0;  // sample frames written
        std::int64_t waits = 0;        // pictures that waited for room in the queue
        double waitedSeconds = 0;      // time spent waiting for it
    };

    // Opens the file at once (throws std::runtime_error like Mp4Encoder) and starts the thread.
    // `capacity` pictures may wait in the queue.
    explicit Recorder(RecordSettings settings, std::size_t capacity = 8);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // A buffer for the next picture, reused from one the encoder is done with when it can be.
    std::vector<std::uint8_t> TakeBuffer();
    // Queues a picture; waits while the queue is full. True when it waited.
    bool AddPicture(Picture picture);
    void AddSound(std::vector<std::uint8_t> pcm);
    // Waits for the queue to drain and completes the file; throws std::runtime_error when the encoding
    // failed at any point. Later calls give the same stats.
    Stats Finish();
    // The first failure of the encoder, if any.
    std::optional<std::string> Error() const;

private:
    struct Item {
        std::optional<Picture> picture;
        std::vector<std::uint8_t> sound;
    };

    void Work();

    std::unique_ptr<Mp4Encoder> _encoder;
    std::size_t _capacity;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Item> _queue;
    std::size_t _queuedPictures = 0;
    std::vector<std::vector<std::uint8_t>> _spare;
    std::optional<std::string> _error;
    Stats _stats;
    bool _closing = false;
    std::thread _thread;
};

}  // namespace engine
