#include "engine/runtime/Application.h"

#include "engine/audio/AudioSystem.h"
#include "engine/media/MediaSystem.h"

namespace engine {

namespace {

MediaSystem& AttachMedia(Engine& engine, Runtime& runtime, MediaConfig config) {
    MediaSystem& media = MediaSystem::Of(engine);
    media.Configure(std::move(config));
    media.AttachRenderer(runtime.GetRenderer());
    return media;
}

}  // namespace

ApplicationConfig ApplicationConfig::For(const std::filesystem::path& contentDir, bool headless) {
    ApplicationConfig config;
    config.runtime.platform.headless = headless;
    config.runtime.contentDir = contentDir;
    config.audio.contentDir = contentDir;
    config.audio.headless = headless;
    // Nobody hears a headless run: no output, so no audio thread to start and to wait for at exit.
    config.audio.openOutput = !headless;
    config.media.contentDir = contentDir;
    config.media.waitForFrames = headless;
    return config;
}

void ApplicationConfig::RecordTo(RecordingConfig recording) {
    record = std::move(recording);
    record.live = !audio.headless;
    if (!audio.headless) return;
    audio.openOutput = true;
    audio.mixInGameTime = true;
    // A sound starts on a buffer's edge: short ones keep it within a few milliseconds of its frame.
    audio.bufferFrames = 256;
}

Application::Application(ApplicationConfig config)
    : _engine(std::move(config.engine)),
      _runtime(_engine, std::move(config.runtime)),
      _audio(AudioSystem::Open(_engine, std::move(config.audio))),
      _media(AttachMedia(_engine, _runtime, std::move(config.media))) {
    if (!config.record.file.empty()) {
        const PlatformConfig& platform = _runtime.Config().platform;
        _recording =
            std::make_unique<RunRecording>(_engine, _runtime.GetRenderer(), &_audio, std::move(config.record),
                                           platform.windowWidth, platform.windowHeight);
    }
}

Application::~Application() = default;

}  // namespace engine
