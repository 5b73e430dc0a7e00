#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <SDL_mixer.h>

#include "engine/core/Engine.h"

namespace engine {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* existing = engine.Services().Find<AudioSystem>()) return *existing;
    return engine.AddProjectService<AudioSystem>("AudioSystem");
}

AudioSystem& AudioSystem::Open(Engine& engine, AudioConfig config) {
    if (engine.Services().Find<AudioSystem>())
        throw std::logic_error("the engine already has an audio system; Open must come before any use");
    return engine.AddProjectService<AudioSystem>("AudioSystem", std::move(config));
}

void AudioSystem::Awake() {
    try {
        _device = std::make_unique<AudioDevice>(_config);
    } catch (const std::invalid_argument& e) {
        engine().GetLog().Error(std::string("Audio is off for this run: ") + e.what());
    } catch (const std::exception& e) {
        engine().GetLog().Warning(std::string("Audio is off for this run: ") + e.what());
    }
}

void AudioSystem::OnDestroy() {
    // Clips others still hold stay valid: freeing a chunk needs no open device.
    _clips.clear();
    _device.reset();
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    if (auto found = _clips.find(contentPath); found != _clips.end()) return found->second;
    auto clip = Decode(contentPath);
    _clips.emplace(contentPath, clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::Decode(const std::string& contentPath) {
    const std::filesystem::path file = _config.contentDir / contentPath;
    auto fail = [&](const std::string& reason) {
        engine().GetLog().Error("Audio clip '" + contentPath + "' cannot be loaded from '" + file.string() +
                                "': " + reason);
        return std::make_shared<const AudioClip>(contentPath);
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return fail("no such file");
    // Decoding converts to the output's format, so without an output there is nothing to decode to.
    if (!_device) return std::make_shared<const AudioClip>(contentPath);
    Log* log = &engine().GetLog();
    auto decode = [file, contentPath, log]() {
        AudioClip::ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
        if (!chunk)
            log->Error("Audio clip '" + contentPath + "' cannot be loaded from '" + file.string() +
                       "': " + Mix_GetError());
        return chunk;
    };
    return std::make_shared<const AudioClip>(contentPath, std::function<AudioClip::ChunkPtr()>(decode),
                                             _device->Frequency(), _device->BytesPerFrame());
}

}  // namespace engine
