/*
 * Gives a sound as a decoded chunk, an open stream or both, each made by its loader on first
 * request. Chunk and Stream empty their loader as they run it, so a failed load leaves null and is
 * not tried again. Music and Frames ask the stream first, which spares the decoding where its
 * length is enough.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include <SDL_mixer.h>

namespace engine {

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void AudioClip::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

AudioClip::AudioClip(std::string path) : _path(std::move(path)) {}

AudioClip::AudioClip(std::string path, ChunkPtr chunk, int frequency, int bytesPerFrame)
    : _path(std::move(path)),
      _chunk(std::move(chunk)),
      _frequency(frequency),
      _bytesPerFrame(bytesPerFrame) {}

AudioClip::AudioClip(std::string path, Loaders loaders, int frequency, int bytesPerFrame)
    : _path(std::move(path)),
      _loaders(std::move(loaders)),
      _frequency(frequency),
      _bytesPerFrame(bytesPerFrame) {}

Mix_Chunk* AudioClip::Chunk() const {
    if (_loaders.decode) _chunk = std::exchange(_loaders.decode, nullptr)();
    return _chunk.get();
}

Mix_Music* AudioClip::Stream() const {
    if (_loaders.stream) {
        _music = std::exchange(_loaders.stream, nullptr)();
        // Mix_MusicDuration gives a negative number when it cannot tell; Music then refuses the
        // stream and Frames decodes instead.
        if (_music) _streamSeconds = Mix_MusicDuration(_music.get());
    }
    return _music.get();
}

Mix_Music* AudioClip::Music() const {
    Mix_Music* music = Stream();
    return music && _streamSeconds > StreamAboveSeconds ? music : nullptr;
}

std::int64_t AudioClip::Frames() const {
    // A stream tells its length from its headers; only a clip that does not open as one is decoded for it.
    if (!_chunk && Stream() && _streamSeconds > 0) return std::llround(_streamSeconds * _frequency);
    if (!Chunk() || _bytesPerFrame <= 0) return 0;
    // At 4 bytes per frame, a chunk of 192000 bytes is 48000 frames.
    return static_cast<std::int64_t>(_chunk->alen) / _bytesPerFrame;
}

}  // namespace engine
