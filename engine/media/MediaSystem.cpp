/*
 * Holds the SDL renderer that video textures are made with, and a weak list of those textures.
 * Attaching a renderer sets the first, and MakeTexture adds to the second. ReleaseRenderer clears
 * both; it runs on a new attach, on the renderer's closing event, on destroy and in the
 * destructor, so that the textures go before their renderer.
 */
#include "engine/media/MediaSystem.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/media/VideoTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

MediaSystem& MediaSystem::Of(Engine& engine) {
    if (auto* existing = engine.Services().Find<MediaSystem>()) return *existing;
    return engine.AddProjectService<MediaSystem>("MediaSystem");
}

void MediaSystem::AttachRenderer(engine::Renderer& renderer) {
    if (&renderer == _attached) return;
    ReleaseRenderer();
    _attached = &renderer;
    _renderer = renderer.Sdl();
    SDL_RendererInfo info{};
    _softwareRenderer =
        _renderer && SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _closingToken = renderer.Closing().Add([this] {
        _attached = nullptr;  // closing: there is no handler left to remove
        ReleaseRenderer();
    });
}

float MediaSystem::OutputScale() const {
    return _attached ? _attached->Scale() : 0.0f;
}

void MediaSystem::ReleaseRenderer() {
    for (const auto& weak : _textures)
        if (auto texture = weak.lock()) texture->Release();
    _textures.clear();
    // A repeated call finds an empty list and null pointers, so the destructor has nothing left to
    // do after OnDestroy.
    if (_attached) _attached->Closing().Remove(_closingToken);
    _attached = nullptr;
    _renderer = nullptr;
}

std::shared_ptr<VideoTexture> MediaSystem::MakeTexture(int width, int height, int pixelFormat) {
    if (!_renderer) return nullptr;
    auto texture = std::make_shared<VideoTexture>(_renderer, width, height, pixelFormat);
    // The list does not own the textures, so entries whose texture is gone are swept before each
    // addition.
    std::erase_if(_textures, [](const std::weak_ptr<VideoTexture>& t) { return t.expired(); });
    _textures.push_back(texture);
    return texture;
}

std::size_t MediaSystem::LiveTextureCount() const {
    return static_cast<std::size_t>(std::count_if(_textures.begin(), _textures.end(), [](const auto& weak) {
        auto texture = weak.lock();
        return texture && texture->Get();
    }));
}

MediaSystem::~MediaSystem() {
    ReleaseRenderer();
}

void MediaSystem::OnDestroy() {
    ReleaseRenderer();
}

}  // namespace engine
