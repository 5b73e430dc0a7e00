#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace engine {

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(std::string path) : _path(std::move(path)) {}

AudioClip::AudioClip(std::string path, ChunkPtr chunk, int frequency, int bytesPerFrame)
    : _path(std::move(path)), _chunk(std::move(chunk)), _frequency(frequency), _bytesPerFrame(bytesPerFrame) {
    if (_chunk && bytesPerFrame > 0) _frames = static_cast<std::int64_t>(_chunk->alen) / bytesPerFrame;
}

AudioClip::AudioClip(std::string path, std::function<ChunkPtr()> decode, int frequency, int bytesPerFrame)
    : _path(std::move(path)),
      _decode(std::move(decode)),
      _frequency(frequency),
      _bytesPerFrame(bytesPerFrame) {}

void AudioClip::Decode() const {
    if (!_decode) return;
    auto decode = std::move(_decode);
    _decode = nullptr;
    _chunk = decode();
    if (_chunk && _bytesPerFrame > 0) _frames = static_cast<std::int64_t>(_chunk->alen) / _bytesPerFrame;
}

}  // namespace engine
