#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Mix_Chunk;
// SDL_mixer's own name for the type, so that this header need not include SDL_mixer.
struct _Mix_Music;                    // NOLINT(bugprone-reserved-identifier)
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

// A sound loaded from the content folder (WAV or OGG). Played as a one-shot (an effect) it is decoded
// into the output's format and held in memory. Played as a source's own clip and longer than a
// couple of seconds (music), it is streamed from its file: it starts at once and holds only a buffer,
// whatever its length. An empty clip keeps its path but holds no sound: it stands for a file that
// could not be loaded, or for any clip while no audio output is open. Made by AudioSystem::LoadClip,
// which caches them by path.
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

    // How the file is read, each on first use: a sound table names many clips, and reading them all
    // would hold up start-up. `decode` reports why it fails; `stream` fails quietly (decoding is tried
    // then, and says why).
    struct Loaders {
        std::function<ChunkPtr()> decode;
        std::function<MusicPtr()> stream;
    };

    // A source's own clip longer than this streams.
    static constexpr double StreamAboveSeconds = 2.0;

    explicit AudioClip(std::string path);
    // `bytesPerFrame` and `frequency` describe the output the chunk was decoded for.
    AudioClip(std::string path, ChunkPtr chunk, int frequency, int bytesPerFrame);
    AudioClip(std::string path, Loaders loaders, int frequency, int bytesPerFrame);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The content path it was loaded by.
    const std::string& Path() const { return _path; }
    // Opens it (as a stream when it can, which reads only its headers) to find out.
    bool IsEmpty() const { return !Stream() && !Chunk(); }
    // The decoded sound (decoding it now); null for an empty clip.
    Mix_Chunk* Chunk() const;
    // The stream to play it from, when it is long enough to stream; null otherwise.
    Mix_Music* Music() const;
    // Whether its sound is decoded in memory now.
    bool IsDecoded() const { return _chunk != nullptr; }
    std::int64_t Frames() const;
    int Frequency() const { return _frequency; }
    // Seconds; 0 for an empty clip.
    double Length() const { return _frequency > 0 ? static_cast<double>(Frames()) / _frequency : 0.0; }

private:
    // The open stream, however short; null when the file does not open as one.
    Mix_Music* Stream() const;

    std::string _path;
    mutable Loaders _loaders;
    mutable ChunkPtr _chunk;
    mutable MusicPtr _music;
    mutable double _streamSeconds = 0;
    int _frequency = 0;
    int _bytesPerFrame = 0;
};

}  // namespace engine
