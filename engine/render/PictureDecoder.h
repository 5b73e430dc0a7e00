#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// Decodes picture files on a few worker threads ahead of their first draw, so that the main thread
// only makes each a texture (textures belong to the renderer's thread). Keys are the renderer's
// content paths.
class PictureDecoder {
public:
    static constexpr int kWorkers = 3;

    struct Decoded {
        std::shared_ptr<SDL_Surface> surface;  // null when the file could not be read
        std::string error;                     // the reason then
        std::string warning;                   // what was off though it decoded (damaged Exif data)
    };

    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    // Stops the workers; a picture being decoded is finished first.
    ~PictureDecoder();

    // Starts decoding `file` under `key`, unless that key is decoding or decoded already.
    void Start(const std::string& key, const std::filesystem::path& file);
    // The picture started under `key`, waiting for it when still decoding; nullopt when none was.
    std::optional<Decoded> Take(const std::string& key);
    // Forgets every picture started (content changed on disk).
    void Clear();

private:
    struct Job {
        std::string key;
        std::filesystem::path file;
        std::uint64_t generation;
    };
    void Work(const std::stop_token& stop);

    std::mutex _mutex;
    std::condition_variable_any _work;
    std::condition_variable _done;
    std::deque<Job> _queue;
    // Started keys; no value yet while decoding.
    std::unordered_map<std::string, std::optional<Decoded>> _pictures;
    std::uint64_t _generation = 0;
    std::vector<std::jthread> _workers;  // started on first need
};

// A picture file decoded and turned upright by the orientation its Exif data gives (a phone stores its
// photos as the sensor saw them), on whatever thread calls it.
PictureDecoder::Decoded LoadUprightPicture(const std::filesystem::path& file);

}  // namespace engine
