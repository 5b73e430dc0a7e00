#include "engine/media/MediaSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/media/VideoTexture.h"

namespace engine {

namespace {

constexpr const char* ObjectName = "MediaSystem";

}  // namespace

MediaSystem* MediaSystem::Find(Engine& engine) {
    Scene& project = engine.ProjectScene();
    for (std::size_t i = 0; i < project.RootCount(); ++i) {
        GameObject& root = project.Root(i);
        if (root.IsDestroyed() || root.Name() != ObjectName) continue;
        if (auto* system = root.GetComponent<MediaSystem>(); system && !system->IsDestroyed()) return system;
    }
    return nullptr;
}

MediaSystem& MediaSystem::Of(Engine& engine) {
    if (MediaSystem* existing = Find(engine)) return *existing;
    return engine.ProjectScene().CreateObject(ObjectName).AddComponent<MediaSystem>();
}

void MediaSystem::AttachRenderer(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    ReleaseRenderer();
    _renderer = renderer;
}

void MediaSystem::ReleaseRenderer() {
    for (const auto& weak : _textures)
        if (auto texture = weak.lock()) texture->Release();
    _textures.clear();
    _renderer = nullptr;
}

std::shared_ptr<VideoTexture> MediaSystem::MakeTexture(int width, int height, bool planarYuv) {
    if (!_renderer) return nullptr;
    auto texture = std::make_shared<VideoTexture>(_renderer, width, height, planarYuv);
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

void MediaSystem::OnDestroy() {
    ReleaseRenderer();
}

}  // namespace engine
