/*
 * Callers on the run's side push pictures and sound into one queue, and the worker thread takes
 * items from its front and hands them to the encoder, so both keep their order. One mutex guards
 * the queue, the spare buffers, the error and the stats, and one condition variable signals both
 * new work and freed room. The encoder is used without the lock: by the worker while it runs, and
 * by Finish after the join.
 */
#include "engine/record/Recorder.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/record/Mp4Encoder.h"

namespace engine {

Recorder::Recorder(RecordSettings settings, std::size_t capacity)
    : _encoder(std::make_unique<Mp4Encoder>(std::move(settings))),
      _capacity(std::max<std::size_t>(1, capacity)) {
    _thread = std::thread([this] { Work(); });
}

// Blocks until the queue is drained when Finish has not been called before.
Recorder::~Recorder() {
    try {
        Finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): whoever wanted to know called Finish
    }
}

std::vector<std::uint8_t> Recorder::TakeBuffer() {
    std::lock_guard lock(_mutex);
    if (_spare.empty()) return {};
    std::vector<std::uint8_t> buffer = std::move(_spare.back());
    _spare.pop_back();
    return buffer;
}

bool Recorder::AddPicture(Picture picture) {
    std::unique_lock lock(_mutex);
    if (_closing || _error) return false;
    bool waited = false;
    // A picture counts until it is encoded, not until it is taken off: with a capacity of 8, seven
    // can be queued while one is being encoded. Sound is not counted and never waits.
    if (_queuedPictures >= _capacity) {
        waited = true;
        const auto start = std::chrono::steady_clock::now();
        _changed.wait(lock, [this] { return _queuedPictures < _capacity || _error; });
        ++_stats.waits;
        _stats.waitedSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (_error) return waited;
    }
    _queue.push_back({std::move(picture), {}});
    ++_queuedPictures;
    _changed.notify_all();
    return waited;
}

void Recorder::AddSound(std::vector<std::uint8_t> pcm) {
    if (pcm.empty()) return;
    std::lock_guard lock(_mutex);
    if (_closing || _error) return;
    _queue.push_back({std::nullopt, std::move(pcm)});
    _changed.notify_all();
}

void Recorder::Work() {
    while (true) {
        Item item;
        {
            std::unique_lock lock(_mutex);
            _changed.wait(lock, [this] { return !_queue.empty() || _closing; });
            // Closing alone does not end the loop; what is still queued is encoded first.
            if (_queue.empty()) break;
            item = std::move(_queue.front());
            _queue.pop_front();
        }
        try {
            if (item.picture) {
                const Picture& p = *item.picture;
                _encoder->AddPicture(p.rgba.data(), p.width, p.height, p.pitch, p.seconds, p.duration);
            } else {
                _encoder->AddSound(item.sound.data(), item.sound.size());
            }
        } catch (const std::exception& e) {
            std::lock_guard lock(_mutex);
            if (!_error) _error = e.what();
            _queue.clear();
            // Resetting the count and notifying releases a caller waiting in AddPicture, which
            // then sees the error and drops its picture.
            _queuedPictures = 0;
            _changed.notify_all();
            continue;
        }
        std::lock_guard lock(_mutex);
        if (item.picture) {
            --_queuedPictures;
            if (_spare.size() < _capacity) _spare.push_back(std::move(item.picture->rgba));
        }
        _changed.notify_all();
    }
}

Recorder::Stats Recorder::Finish() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
        _changed.notify_all();
    }
    // Only the first call finds the thread joinable, so the encoder is finished once and later
    // calls go straight to the stored result.
    if (_thread.joinable()) {
        _thread.join();
        try {
            _encoder->Finish();
        } catch (const std::exception& e) {
            std::lock_guard lock(_mutex);
            if (!_error) _error = e.what();
        }
        std::lock_guard lock(_mutex);
        _stats.pictures = _encoder->PicturesWritten();
        _stats.soundFrames = _encoder->SoundFramesWritten();
    }
    std::lock_guard lock(_mutex);
    if (_error) throw std::runtime_error(*_error);
    return _stats;
}

std::optional<std::string> Recorder::Error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

}  // namespace engine
