#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Engine.h"

namespace engine {

namespace {

std::string ClipError(const std::string& contentPath, const std::filesystem::path& file,
                      const std::string& reason) {
    return "Audio clip '" + contentPath + "' cannot be loaded from '" + file.string() + "': " + reason;
}

struct RWopsCloser {
    void operator()(SDL_RWops* input) const { SDL_RWclose(input); }
};

}  // namespace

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
    if (!_config.openOutput) return;
    // Without a sound card the library's own lines would crowd out the one warning below.
    _alsaMessages = std::make_unique<AlsaMessageRoute>(engine().GetLog());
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
    _alsaMessages.reset();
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
        engine().GetLog().Error(ClipError(contentPath, file, reason));
        return std::make_shared<const AudioClip>(contentPath);
    };
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(file, error).type();
    if (type == std::filesystem::file_type::not_found) return fail("no such file");
    // A FIFO or a device would hold the decoder up for ever.
    if (type != std::filesystem::file_type::regular)
        return fail(error ? error.message() : "it is not a regular file");
    // Decoding converts to the output's format, so without an output there is nothing to decode to.
    if (!_device) return std::make_shared<const AudioClip>(contentPath);
    Log* log = &engine().GetLog();
    AudioClip::Loaders loaders;
    loaders.decode = [file, contentPath, log]() {
        auto refuse = [&](const std::string& reason) {
            log->Error(ClipError(contentPath, file, reason));
            return AudioClip::ChunkPtr();
        };
        // SDL_mixer leaves a file it was given to close open on some failures (one shorter than 12
        // bytes), so the file stays ours and is closed here on every path.
        const std::unique_ptr<SDL_RWops, RWopsCloser> input(SDL_RWFromFile(file.string().c_str(), "rb"));
        if (!input) return refuse(SDL_GetError());
        AudioClip::ChunkPtr chunk(Mix_LoadWAV_RW(input.get(), 0));
        if (!chunk) return refuse(Mix_GetError());
        return chunk;
    };
    // Opening a stream reads the headers only; its decoder then reads the file as it plays.
    loaders.stream = [file]() { return AudioClip::MusicPtr(Mix_LoadMUS(file.string().c_str())); };
    return std::make_shared<const AudioClip>(contentPath, std::move(loaders), _device->Frequency(),
                                             _device->BytesPerFrame());
}

}  // namespace engine
