#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

namespace engine {

PictureDecoder::~PictureDecoder() {
    for (std::jthread& worker : _workers) worker.request_stop();
    _work.notify_all();
    _workers.clear();  // joins
}

void PictureDecoder::Start(const std::string& key, const std::filesystem::path& file) {
    {
        std::lock_guard lock(_mutex);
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
    while (_work.wait(lock, stop, [this] { return !_queue.empty(); })) {
        Job job = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        Decoded decoded;
        decoded.surface.reset(IMG_Load(job.file.string().c_str()), SDL_FreeSurface);
        // SDL's error text is kept per thread.
        if (!decoded.surface) decoded.error = IMG_GetError();
        lock.lock();
        if (job.generation != _generation) continue;
        if (auto found = _pictures.find(job.key); found != _pictures.end())
            found->second = std::move(decoded);
        _done.notify_all();
    }
}

}  // namespace engine
