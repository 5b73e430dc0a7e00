#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/text/FontCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;
class Log;
class Renderer;
class TextTexture;

// Fonts and text textures of one engine: a service of the engine, made on first use on a project-scene
// object named "TextSystem", so it lives for the whole run without any global state. Text textures go
// when their renderer closes.
class TextSystem : public Component {
public:
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextSystem(Log& log);
    ~TextSystem() override;

    // The engine's text system, made when there is none yet.
    static TextSystem& Of(Engine& engine);

    const std::filesystem::path& FontFile(bool bold) const { return bold ? _boldFile : _regularFile; }
    // Texts render again with the new file on their next draw.
    void SetFontFile(bool bold, std::filesystem::path file);
    // Moves on whenever the font files change.
    std::uint64_t FontGeneration() const { return _fontGeneration; }
    // Null (the reason logged once per file) when the font cannot be used.
    TTF_Font* Font(bool bold, int pixelSize);

    // Wraps a texture made with `renderer` for a text; it is destroyed when the renderer closes.
    std::shared_ptr<TextTexture> Adopt(Renderer& renderer, SDL_Texture* texture, int width, int height);
    // Destroys every text texture made with this renderer; texts render again on their next draw.
    void ReleaseRenderer(SDL_Renderer* renderer);
    std::size_t TextureCount() const;

private:
    FontCache _fonts;
    std::filesystem::path _regularFile{kRegularFontFile};
    std::filesystem::path _boldFile{kBoldFontFile};
    std::uint64_t _fontGeneration = 0;
    std::vector<std::weak_ptr<TextTexture>> _textures;
    // The renderers textures were made with, each until it closes.
    struct Watched {
        Renderer* renderer;
        EventToken token;
    };
    std::vector<Watched> _watched;
};

}  // namespace engine
