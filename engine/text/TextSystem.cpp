#include "engine/text/TextSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/text/TextTexture.h"

namespace engine {

namespace {

constexpr const char* kObjectName = "TextSystem";

}  // namespace

TextSystem::TextSystem(Log& log) : _fonts(log) {}

TextSystem::~TextSystem() = default;

TextSystem* TextSystem::Find(Engine& engine) {
    Scene& project = engine.ProjectScene();
    for (std::size_t i = 0; i < project.RootCount(); ++i) {
        GameObject& root = project.Root(i);
        if (root.IsDestroyed() || root.Name() != kObjectName) continue;
        if (auto* system = root.GetComponent<TextSystem>(); system && !system->IsDestroyed()) return system;
    }
    return nullptr;
}

TextSystem& TextSystem::Of(Engine& engine) {
    if (TextSystem* existing = Find(engine)) return *existing;
    return engine.ProjectScene().CreateObject(kObjectName).AddComponent<TextSystem>(engine.GetLog());
}

void TextSystem::SetFontFile(bool bold, std::filesystem::path file) {
    (bold ? _boldFile : _regularFile) = std::move(file);
    _fonts.Clear();
    ++_fontGeneration;
}

TTF_Font* TextSystem::Font(bool bold, int pixelSize) {
    return _fonts.Get(FontFile(bold), pixelSize);
}

std::shared_ptr<TextTexture> TextSystem::Adopt(SDL_Renderer* renderer, SDL_Texture* texture, int width,
                                               int height) {
    auto wrapped = std::make_shared<TextTexture>(renderer, texture, width, height);
    std::erase_if(_textures, [](const std::weak_ptr<TextTexture>& t) { return t.expired(); });
    _textures.push_back(wrapped);
    return wrapped;
}

void TextSystem::ReleaseRenderer(SDL_Renderer* renderer) {
    for (const auto& weak : _textures)
        if (auto texture = weak.lock(); texture && texture->Owner() == renderer) texture->Release();
}

std::size_t TextSystem::TextureCount() const {
    return static_cast<std::size_t>(std::count_if(_textures.begin(), _textures.end(), [](const auto& weak) {
        auto texture = weak.lock();
        return texture && texture->Get();
    }));
}

}  // namespace engine
