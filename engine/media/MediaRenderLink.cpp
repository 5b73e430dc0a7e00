/*
 * Gives the media system a runtime's settings and then its renderer, and takes the renderer back
 * when the link is destroyed.
 */
#include "engine/media/MediaRenderLink.h"

#include "engine/core/Engine.h"
#include "engine/media/MediaSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

MediaConfig MediaRenderLink::ConfigFor(Runtime& runtime) {
    MediaConfig config;
    config.contentDir = runtime.Config().contentDir;
    config.waitForFrames = runtime.GetPlatform().Headless();
    return config;
}

MediaRenderLink::MediaRenderLink(Runtime& runtime) : MediaRenderLink(runtime, ConfigFor(runtime)) {}

MediaRenderLink::MediaRenderLink(Runtime& runtime, MediaConfig config)
    : _system(&MediaSystem::Of(runtime.GetEngine())), _systemAlive(_system->Lifetime()) {
    _system->Configure(std::move(config));
    _system->AttachRenderer(runtime.GetRenderer().Sdl());
}

MediaRenderLink::~MediaRenderLink() {
    // The token has expired if the media system was destroyed first; `_system` then dangles and
    // must not be used.
    if (!_systemAlive.expired()) _system->ReleaseRenderer();
}

}  // namespace engine
