#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound loaded from the content folder (WAV or OGG), decoded into the output's format. An empty
// clip keeps its path but holds no sound: it stands for a file that could not be loaded, or for any
// clip while no audio output is open. Made by AudioSystem::LoadClip, which caches them by path.
class AudioClip {
public:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    explicit AudioClip(std::string path);
    // `bytesPerFrame` and `frequency` describe the output the chunk was decoded for.
    AudioClip(std::string path, ChunkPtr chunk, int frequency, int bytesPerFrame);
    // Decoded on first use: a sound table names many clips, and decoding them all would hold up start-up.
    // A decode that fails gives an empty clip (the decoder reports why).
    AudioClip(std::string path, std::function<ChunkPtr()> decode, int frequency, int bytesPerFrame);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The content path it was loaded by.
    const std::string& Path() const { return _path; }
    bool IsEmpty() const { return !Chunk(); }
    // Null for an empty clip.
    Mix_Chunk* Chunk() const {
        Decode();
        return _chunk.get();
    }
    std::int64_t Frames() const {
        Decode();
        return _frames;
    }
    int Frequency() const { return _frequency; }
    // Seconds; 0 for an empty clip.
    double Length() const { return _frequency > 0 ? static_cast<double>(Frames()) / _frequency : 0.0; }

private:
    void Decode() const;

    std::string _path;
    mutable std::function<ChunkPtr()> _decode;
    mutable ChunkPtr _chunk;
    mutable std::int64_t _frames = 0;
    int _frequency = 0;
    int _bytesPerFrame = 0;
};

}  // namespace engine
