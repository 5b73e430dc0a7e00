#include "engine/audio/AudioClip.h"

#include <cmath>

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
    : _path(std::move(path)), _chunk(std::move(chunk)), _frequency(frequency), _bytesPerFrame(bytesPerFrame) {
    if (_chunk && bytesPerFrame > 0) _frames = static_cast<std::int64_t>(_chunk->alen) / bytesPerFrame;
}

AudioClip::AudioClip(std::string path, std::function<Loaded()> load, int frequency, int bytesPerFrame)
    : _path(std::move(path)), _load(std::move(load)), _frequency(frequency), _bytesPerFrame(bytesPerFrame) {}

void AudioClip::Load() const {
    if (!_load) return;
    auto load = std::move(_load);
    _load = nullptr;
    Loaded loaded = load();
    _chunk = std::move(loaded.chunk);
    _music = std::move(loaded.music);
    if (_chunk && _bytesPerFrame > 0) _frames = static_cast<std::int64_t>(_chunk->alen) / _bytesPerFrame;
    if (_music) _frames = std::llround(loaded.seconds * _frequency);
}

}  // namespace engine
