/*
 * Lends out fonts and tracks the textures labels draw with. Labels own their textures and this
 * system holds weak references, so it can destroy them before their renderer goes. Adopt()
 * subscribes to a renderer's closing event on first sight; the handler releases that renderer's
 * textures and ends the watch.
 */
#include "engine/text/TextSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextTexture.h"

namespace engine {

TextSystem::TextSystem(Log& log) : _fonts(log) {}

// The subscriptions capture this object, so those still in place must be removed before it goes.
TextSystem::~TextSystem() {
    // Renderers that have not closed are still there to forget this system.
    for (const Watched& watched : _watched) watched.renderer->Closing().Remove(watched.token);
}

TextSystem& TextSystem::Of(Engine& engine) {
    if (auto* existing = engine.Services().Find<TextSystem>()) return *existing;
    return engine.AddProjectService<TextSystem>("TextSystem", engine.GetLog());
}

void TextSystem::SetFontFile(bool bold, std::filesystem::path file) {
    (bold ? _boldFile : _regularFile) = std::move(file);
    // Closes the open fonts, so pointers obtained earlier from Font() become invalid, and lets
    // files that failed before be tried again.
    _fonts.Clear();
    ++_fontGeneration;
}

TTF_Font* TextSystem::Font(bool bold, int pixelSize) {
    return _fonts.Get(FontFile(bold), pixelSize);
}

std::shared_ptr<TextTexture> TextSystem::Adopt(Renderer& renderer, SDL_Texture* texture, int width,
                                               int height) {
    auto wrapped = std::make_shared<TextTexture>(renderer.Sdl(), texture, width, height);
    const bool watched = std::any_of(_watched.begin(), _watched.end(),
                                     [&](const Watched& w) { return w.renderer == &renderer; });
    if (!watched) {
        Renderer* closing = &renderer;
        const EventToken token = renderer.Closing().Add([this, closing] {
            ReleaseRenderer(closing->Sdl());
            std::erase_if(_watched, [closing](const Watched& w) { return w.renderer == closing; });
        });
        _watched.push_back({closing, token});
    }
    // Drops entries whose labels have let go, so repeated rendering does not grow the list.
    std::erase_if(_textures, [](const std::weak_ptr<TextTexture>& t) { return t.expired(); });
    _textures.push_back(wrapped);
    return wrapped;
}

void TextSystem::ReleaseRenderer(SDL_Renderer* renderer) {
    // Labels keep their wrappers, whose null Get() makes them render again.
    for (const auto& weak : _textures)
        if (auto texture = weak.lock(); texture && texture->Owner() == renderer) texture->Release();
}

// Counts wrappers that still hold a texture, leaving out those released or forgotten.
std::size_t TextSystem::TextureCount() const {
    return static_cast<std::size_t>(std::count_if(_textures.begin(), _textures.end(), [](const auto& weak) {
        auto texture = weak.lock();
        return texture && texture->Get();
    }));
}

}  // namespace engine
