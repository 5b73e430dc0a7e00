// engine/media: video playback on FFmpeg into the UI.
// Configured by MediaConfig on the engine's MediaSystem (content folder, waiting for due pictures when
// headless, queue size); the Application sets it and attaches the runtime's renderer.
// Depends on core, ui (VideoSurface), render, audio (the sound track goes to a PcmStream), FFmpeg, SDL2.
// How the parts link, from the file up:
//   MediaFile      an open container with its video (and sound) decoder, read by one thread;
//   MediaDecoder   a worker thread over a MediaFile filling bounded queues of DecodedFrames (through
//                  FrameConverter: the planes as decoded for a GPU renderer, BGRA at the size shown
//                  and upright for the software one) and AudioBlocks (through AudioResampler), looping
//                  and seeking; each on one thread, a clip that cannot keep up taking a share of a few;
//   MediaPlayback  the main-thread side of one file: the clock on game time, due pictures taken from
//                  the decoder into a VideoTexture shown on a VideoSurface, sound fed to a PcmStream;
//                  given the media and audio systems when it is made;
//   ClipPlayer, StreamingPlayer   components owning a MediaPlayback, stepped in the engine's media step;
//                  MediaControls draws a loading ring and progress bar over a streaming player;
//   MediaSystem    the engine's service: settings, and the renderer textures are made with; as the
//                  renderer closes, every VideoTexture is released, its surface cleared first.

#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/media/MediaConfig.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class Renderer;
class VideoTexture;

// The engine's video playback settings and the renderer that players make their textures with: a
// service of the engine on a project-scene object "MediaSystem", so that it lasts the whole run.
// Without a renderer players still decode and keep time, they just show nothing. When the renderer
// closes, every video texture goes first, its surface cleared.
class MediaSystem final : public Component {
public:
    // The engine's media system, made with the default settings when there is none yet.
    static MediaSystem& Of(Engine& engine);

    const MediaConfig& Config() const { return _config; }
    // Applies to files opened from then on.
    void Configure(MediaConfig config) { _config = std::move(config); }
    std::filesystem::path StreamingAssetsDir() const { return _config.contentDir / "StreamingAssets"; }

    // Output pixels per canvas unit of the attached renderer; 0 without one.
    float OutputScale() const;
    // The SDL renderer of the attached renderer; null without one.
    SDL_Renderer* SdlRenderer() const { return _renderer; }
    // Releases the textures made for a previous renderer. This one is released when it closes.
    void AttachRenderer(engine::Renderer& renderer);
    // Destroys every video texture made for the renderer (clearing its surface first) and forgets it.
    void ReleaseRenderer();

    // A streaming texture for a player; null without a renderer. Throws std::runtime_error with SDL's
    // reason when the texture cannot be made.
    std::shared_ptr<VideoTexture> MakeTexture(int width, int height, int pixelFormat);
    // Whether players scale their pictures on their decoder threads (MediaConfig::scaleOnDecoder).
    bool ScalesOnDecoder() const { return _config.scaleOnDecoder.value_or(_softwareRenderer); }
    // Counts the decoders playing, so that they share the cores (MediaDecoder::Options::playing).
    const std::shared_ptr<std::atomic<int>>& PlayingDecoders() const { return _playing; }
    std::size_t LiveTextureCount() const;

    ~MediaSystem() override;

protected:
    void OnDestroy() override;

private:
    MediaConfig _config;
    engine::Renderer* _attached = nullptr;
    EventToken _closingToken = 0;
    SDL_Renderer* _renderer = nullptr;
    bool _softwareRenderer = false;
    std::shared_ptr<std::atomic<int>> _playing = std::make_shared<std::atomic<int>>(0);
    std::vector<std::weak_ptr<VideoTexture>> _textures;
};

}  // namespace engine
