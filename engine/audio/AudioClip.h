#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// A sound loaded from the content folder (WAV or OGG). A short one (an effect) is decoded into the
// output's format and held in memory; a long one (music) is streamed from its file as it plays, so
// that it starts at once and holds only a buffer whatever its length. An empty clip keeps its path
// but holds no sound: it stands for a file that could not be loaded, or for any clip while no audio
// output is open. Made by AudioSystem::LoadClip, which caches them by path.
class AudioClip {
public:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

    // What loading a file gave: a decoded chunk, or an open stream and its length in seconds.
    struct Loaded {
        ChunkPtr chunk;
        MusicPtr music;
        double seconds = 0;
    };

    // Sounds longer than this are streamed rather than decoded.
    static constexpr double StreamAboveSeconds = 10.0;

    explicit AudioClip(std::string path);
    // `bytesPerFrame` and `frequency` describe the output the chunk was decoded for.
    AudioClip(std::string path, ChunkPtr chunk, int frequency, int bytesPerFrame);
    // Loaded on first use: a sound table names many clips, and loading them all would hold up start-up.
    // A load that fails gives an empty clip (the loader reports why).
    AudioClip(std::string path, std::function<Loaded()> load, int frequency, int bytesPerFrame);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The content path it was loaded by.
    const std::string& Path() const { return _path; }
    bool IsEmpty() const { return !Chunk() && !Music(); }
    // A long sound, played from its file by the output's one music stream.
    bool IsStreamed() const { return Music() != nullptr; }
    // The decoded sound; null for an empty or a streamed clip.
    Mix_Chunk* Chunk() const {
        Load();
        return _chunk.get();
    }
    // The stream; null unless streamed.
    Mix_Music* Music() const {
        Load();
        return _music.get();
    }
    std::int64_t Frames() const {
        Load();
        return _frames;
    }
    int Frequency() const { return _frequency; }
    // Seconds; 0 for an empty clip.
    double Length() const { return _frequency > 0 ? static_cast<double>(Frames()) / _frequency : 0.0; }

private:
    void Load() const;

    std::string _path;
    mutable std::function<Loaded()> _load;
    mutable ChunkPtr _chunk;
    mutable MusicPtr _music;
    mutable std::int64_t _frames = 0;
    int _frequency = 0;
    int _bytesPerFrame = 0;
};

}  // namespace engine
