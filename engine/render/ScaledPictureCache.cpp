/*
 * Keeps scaled, tinted copies of textures so that a repeated draw at the same size needs no
 * scaling. Get looks a copy up by its full key or, when the key was asked for recently and the
 * pixel budget has room, has Make render one; otherwise it returns null. NextFrame moves the
 * counter that both the wait and the ageing rest on. _pixels must follow each entry added or
 * dropped.
 */
#include "engine/render/ScaledPictureCache.h"

#include <SDL.h>

#include <functional>

namespace engine {

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>()(key.source);
    for (const std::uint32_t value :
         {static_cast<std::uint32_t>(key.x), static_cast<std::uint32_t>(key.y),
          static_cast<std::uint32_t>(key.w), static_cast<std::uint32_t>(key.h),
          static_cast<std::uint32_t>(key.width), static_cast<std::uint32_t>(key.height), key.rgb})
        hash = hash * 1000003u ^ value;
    return hash;
}

SDL_Texture* ScaledPictureCache::Get(SDL_Texture* source, const SDL_Rect& sourceRect, int width, int height,
                                     std::uint32_t rgb) {
    const Key key{source, sourceRect.x, sourceRect.y, sourceRect.w, sourceRect.h, width, height, rgb};
    if (auto found = _entries.find(key); found != _entries.end()) {
        found->second.lastFrame = _frame;
        return found->second.texture.get();
    }
    const auto asked = _asked.find(key);
    // A second ask in the same frame or the next one counts: asked for in frame 10, the key passes
    // in 10 or 11, not in 12.
    const bool again = asked != _asked.end() && asked->second + 1 >= _frame;
    const std::int64_t pixels = std::int64_t{width} * height;
    // Over the budget the ask is renewed, so a picture still being drawn is made once older ones
    // have aged out. Two of 1080 x 1920 (4147200 pixels) fit within 4194304, a third does not.
    if (!again || _pixels + pixels > MaxPixels) {
        _asked[key] = _frame;
        return nullptr;
    }
    _asked.erase(asked);
    TexturePtr texture = Make(key);
    if (!texture) return nullptr;
    _pixels += pixels;
    SDL_Texture* made = texture.get();
    _entries.emplace(key, Entry{std::move(texture), _frame});
    return made;
}

TexturePtr ScaledPictureCache::Make(const Key& key) {
    TexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         key.width, key.height));
    if (!texture) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, texture.get()) != 0) return nullptr;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // Copied as it is, alpha and all, with the tint applied: drawing it later blends it like the picture.
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(key.source, static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                           static_cast<Uint8>(key.rgb));
    // The key holds no alpha, so a fade must not be baked into the kept copy.
    SDL_SetTextureAlphaMod(key.source, 255);
    const SDL_Rect source{key.x, key.y, key.w, key.h};
    const int copied = SDL_RenderCopy(_renderer, key.source, &source, nullptr);
    // Restored before the result is checked, so that a failed copy too leaves the caller's target
    // in place.
    SDL_SetRenderTarget(_renderer, previous);
    if (copied != 0) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

void ScaledPictureCache::NextFrame() {
    ++_frame;
    std::erase_if(_entries, [this](const auto& entry) {
        // Last drawn in frame 10, an entry stays through frame 130 and goes as 131 begins.
        if (entry.second.lastFrame + KeepFrames >= _frame) return false;
        _pixels -= std::int64_t{entry.first.width} * entry.first.height;
        return true;
    });
    std::erase_if(_asked, [this](const auto& entry) { return entry.second + 1 < _frame; });
}

// A later texture may get the freed one's address and would then match these keys.
void ScaledPictureCache::Forget(SDL_Texture* source) {
    std::erase_if(_entries, [this, source](const auto& entry) {
        if (entry.first.source != source) return false;
        _pixels -= std::int64_t{entry.first.width} * entry.first.height;
        return true;
    });
    std::erase_if(_asked, [source](const auto& entry) { return entry.first.source == source; });
}

void ScaledPictureCache::Clear() {
    _entries.clear();
    _asked.clear();
    _pixels = 0;
}

}  // namespace engine
