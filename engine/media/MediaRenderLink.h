#pragma once

#include <memory>

#include "engine/media/MediaConfig.h"

namespace engine {

class MediaSystem;
class Runtime;

// Connects the engine's video playback to a runtime for as long as it lives: players make their
// textures with the runtime's renderer and find their files under its content folder, and headless
// runs wait for due pictures. Make it after the runtime so that it goes first: its destruction
// releases every video texture while the renderer still exists.
class MediaRenderLink {
public:
    explicit MediaRenderLink(Runtime& runtime);
    MediaRenderLink(Runtime& runtime, MediaConfig config);
    ~MediaRenderLink();
    MediaRenderLink(const MediaRenderLink&) = delete;
    MediaRenderLink& operator=(const MediaRenderLink&) = delete;

    // The settings the link gives a runtime: its content folder, waiting for pictures when headless.
    static MediaConfig ConfigFor(Runtime& runtime);

private:
    MediaSystem* _system;
    std::weak_ptr<const void> _systemAlive;
};

}  // namespace engine
