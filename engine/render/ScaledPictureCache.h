#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// Pictures scaled once to the size they are drawn at, for the software renderer: SDL blends a picture
// drawn at its own size about ten times faster than one it scales and blends in the same pass. A size
// is kept once it is drawn two frames running (a bar filling or a tween scaling asks for a new size
// every frame) and dropped after KeepFrames frames unused.
class ScaledPictureCache {
public:
    static constexpr std::uint64_t KeepFrames = 120;
    // Pixels of all kept pictures together: a few screens of a phone-sized output.
    static constexpr std::int64_t MaxPixels = std::int64_t{4} << 20;

    explicit ScaledPictureCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    // `source`'s part `sourceRect` at width x height, tinted by the colour (r, g, b); null when it is not
    // kept (yet): draw the picture itself then. Making one changes the render target and the texture's
    // modes for a moment; the target's clip comes back with it.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& sourceRect, int width, int height,
                     std::uint32_t rgb);
    // Ages what was not drawn; called once a frame.
    void NextFrame();
    void Clear();
    // Drops every picture scaled from `source`, which is about to be freed.
    void Forget(SDL_Texture* source);
    std::size_t Size() const { return _entries.size(); }

private:
    struct Key {
        SDL_Texture* source;
        int x, y, w, h, width, height;
        std::uint32_t rgb;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        TexturePtr texture;
        std::uint64_t lastFrame;
    };
    TexturePtr Make(const Key& key);

    SDL_Renderer* _renderer;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::unordered_map<Key, std::uint64_t, KeyHash> _asked;  // not kept yet: the frame it was last asked for
    std::uint64_t _frame = 0;
    std::int64_t _pixels = 0;
};

}  // namespace engine
