/*
 * Loads pictures in the background for a caller that collects them by key. Start puts an empty
 * entry in _pictures and a job in _queue, a worker in Work decodes the job outside the lock and
 * fills the entry, and Take waits for the value and removes it. One mutex guards the queue, the
 * entries and the generation number, which lets Clear disown jobs that are already decoding.
 */
#include "engine/render/PictureDecoder.h"

#include <fstream>
#include <iterator>

#include "engine/render/PictureOrientation.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

namespace engine {

PictureDecoder::~PictureDecoder() {
    // Every worker is asked to stop before the first join, so they wind down side by side.
    for (std::jthread& worker : _workers) worker.request_stop();
    _work.notify_all();
    _workers.clear();  // joins
}

void PictureDecoder::Start(const std::string& key, const std::filesystem::path& file) {
    {
        std::lock_guard lock(_mutex);
        // The empty entry marks the key as decoding; a second Start for it returns here until Take
        // or Clear removes the entry.
        if (!_pictures.try_emplace(key).second) return;
        _queue.push_back({key, file, _generation});
        if (_workers.size() < static_cast<std::size_t>(kWorkers) && _queue.size() > 0)
            _workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
    }
    _work.notify_one();
}

std::optional<PictureDecoder::Decoded> PictureDecoder::Take(const std::string& key) {
    std::unique_lock lock(_mutex);
    auto found = _pictures.find(key);
    if (found == _pictures.end()) return std::nullopt;
    _done.wait(lock, [&] {
        // Looked up afresh at each wake: while the lock was released, Clear may have erased the
        // entry or Start may have rehashed the map, which invalidates iterators.
        found = _pictures.find(key);
        return found == _pictures.end() || found->second.has_value();
    });
    if (found == _pictures.end()) return std::nullopt;  // cleared meanwhile
    std::optional<Decoded> decoded = std::move(found->second);
    _pictures.erase(found);
    return decoded;
}

void PictureDecoder::Clear() {
    {
        std::lock_guard lock(_mutex);
        // A job a worker has already taken is no longer in the queue, so the new number is what
        // makes its result stale.
        ++_generation;
        _queue.clear();
        _pictures.clear();
    }
    _done.notify_all();
}

void PictureDecoder::Work(const std::stop_token& stop) {
    // SDL keeps an error text per thread; one not started by SDL must free it itself before it ends.
    struct SdlThreadData {
        SdlThreadData() = default;
        SdlThreadData(const SdlThreadData&) = delete;
        SdlThreadData& operator=(const SdlThreadData&) = delete;
        ~SdlThreadData() { SDL_TLSCleanup(); }
    } const sdlThreadData;
    std::unique_lock lock(_mutex);
    // The wait gives back the predicate even after a stop request, so jobs still queued are
    // decoded before the loop ends.
    while (_work.wait(lock, stop, [this] { return !_queue.empty(); })) {
        Job job = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        Decoded decoded = LoadUprightPicture(job.file);
        lock.lock();
        // With a key started in generation 0, cleared, then started again in generation 1, the
        // older result must not fill the newer entry.
        if (job.generation != _generation) continue;
        if (auto found = _pictures.find(job.key); found != _pictures.end())
            found->second = std::move(decoded);
        _done.notify_all();
    }
}

PictureDecoder::Decoded LoadUprightPicture(const std::filesystem::path& file) {
    PictureDecoder::Decoded out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "it cannot be opened";
        return out;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        out.error = "the file is empty";
        return out;
    }
    // The handle reads straight from `bytes`, which therefore has to outlive the load below.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The extension is a hint for formats without a signature; the closing flag frees the memory handle.
    const std::string extension = file.extension().string();
    // The + 1 skips the dot, so ".tga" is passed as "tga".
    std::shared_ptr<SDL_Surface> stored{
        IMG_LoadTyped_RW(memory, 1, extension.empty() ? nullptr : extension.c_str() + 1), SDL_FreeSurface};
    // SDL's error text is kept per thread.
    if (!stored) {
        out.error = IMG_GetError();
        return out;
    }
    const PictureOrientation orientation = ReadPictureOrientation(bytes);
    if (!orientation.problem.empty()) out.warning = "is shown as stored: " + orientation.problem;
    if (orientation.tag == 1) {
        out.surface = std::move(stored);
        return out;
    }
    out.surface.reset(Upright(*stored, orientation.tag), SDL_FreeSurface);
    if (!out.surface) out.error = std::string("it cannot be turned upright: ") + SDL_GetError();
    return out;
}

}  // namespace engine
