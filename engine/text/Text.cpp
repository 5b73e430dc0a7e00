/*
 * Turns a label into a texture and draws it aligned in its rectangle. Draw() builds a key from
 * what affects the pixels and reuses the held texture while that key matches; otherwise it renders
 * a surface with a font from the TextSystem and uploads it. PreferredSize() measures through the
 * same key and rendering step, at the scale Draw() last recorded.
 */
#include "engine/text/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/text/TextSystem.h"
#include "engine/text/TextTexture.h"

namespace engine {

namespace {

// Beyond this one glyph outgrows any output; larger sizes are drawn at this one.
constexpr float kMaxPixelSize = 2048;

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The enum lists three columns per row, so the remainder is the column and the quotient the row:
// MiddleRight is 5, giving column 2 and row 1.
int Horizontal(TextAlignment a) {
    return static_cast<int>(a) % 3;
}
int Vertical(TextAlignment a) {
    return static_cast<int>(a) / 3;
}

// Text larger than its span gets a negative offset when centred: start 0, span 100 and size 140
// give -20, an equal overflow on both sides.
float Place(float start, float span, float size, int where) {
    if (where == 1) return start + (span - size) / 2;
    if (where == 2) return start + span - size;
    return start;
}

}  // namespace

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string value, float size) : Text() {
    text = std::move(value);
    fontSize = size;
}

Text::~Text() = default;

TextSystem* Text::System() {
    // The lifetime token is tested before the pointer is dereferenced, because the system may
    // already be gone.
    if (_system && !_systemAlive.expired() && !_system->IsDestroyed()) return _system;
    _system = &TextSystem::Of(engine());
    _systemAlive = _system->Lifetime();
    return _system;
}

std::optional<Text::RenderKey> Text::MakeKey(float rectWidth, float scale) {
    // The negated comparisons also turn away NaN, which would pass a plain "<= 0" test.
    if (text.empty() || Blank(text) || !(fontSize > 0) || !(scale > 0)) return std::nullopt;
    RenderKey key;
    key.text = text;
    // Size 40 at scale 1.5 becomes 60 pixels; tiny sizes are raised to 1.
    key.pixelSize = static_cast<int>(std::lround(std::clamp(fontSize * scale, 1.0f, kMaxPixelSize)));
    key.bold = bold;
    key.red = Channel(color.r);
    key.green = Channel(color.g);
    key.blue = Channel(color.b);
    key.multiline = wrap || text.find('\n') != std::string::npos;
    // Kept at 1 or more because 0 means breaking at newlines only. A width of 200.5 at scale 1.5
    // gives 300.
    if (wrap) key.wrapWidth = std::max(1, static_cast<int>(std::floor(rectWidth * scale)));
    // A single line leaves this at 0, so changing its alignment moves the texture without
    // rendering it again.
    if (key.multiline) key.lineAlign = Horizontal(alignment);
    // Makes the key differ after a font file change, even when the text itself is the same.
    key.fontGeneration = System()->FontGeneration();
    return key;
}

SurfacePtr Text::RenderSurface(const RenderKey& key) {
    // A key that has just failed is neither retried nor logged again; a different key gets a new
    // attempt.
    if (_failedKey && *_failedKey == key) return nullptr;
    TTF_Font* font = System()->Font(key.bold, key.pixelSize);
    if (!font) return nullptr;  // the font cache has reported it
    const SDL_Color ink{key.red, key.green, key.blue, 255};
    SurfacePtr surface;
    if (key.multiline) {
        static constexpr int kAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                         TTF_WRAPPED_ALIGN_RIGHT};
        // Alignment is state of the font, which labels of the same file and size share, so it is
        // set before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, kAlign[key.lineAlign]);
        surface.reset(
            TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), ink, static_cast<Uint32>(key.wrapWidth)));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, key.text.c_str(), ink));
    }
    if (!surface) {
        _failedKey = key;
        engine().GetLog().Error(Describe() + " cannot be rendered: " + TTF_GetError());
    }
    return surface;
}

Vec2 Text::PreferredSize() {
    auto key = MakeKey(gameObject().Rect().WorldRect().width, _lastScale);
    if (!key) return {};
    if (_texture && _texture->Get() && _textureKey == *key)
        return {static_cast<float>(_texture->Width()) / _lastScale,
                static_cast<float>(_texture->Height()) / _lastScale};
    // Without a matching texture the text is rendered just to be measured; only its dimensions are
    // kept, so repeated calls with the same key are cheap.
    if (!_measuredKey || !(*_measuredKey == *key)) {
        SurfacePtr surface = RenderSurface(*key);
        if (!surface) return {};
        _measuredKey = *key;
        _measuredWidth = surface->w;
        _measuredHeight = surface->h;
    }
    return {static_cast<float>(_measuredWidth) / _lastScale,
            static_cast<float>(_measuredHeight) / _lastScale};
}

void Text::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    // Cleared first so that every early return below reports an empty rectangle.
    _lastDrawn = {};
    const Color tint = Color::White().WithAlpha(color.a * alpha);
    if (!(tint.a > 0)) return;
    const float scale = renderer.Scale();
    auto key = MakeKey(canvasRect.width, scale);
    if (!key) return;
    _lastScale = scale;

    if (_texture && _texture->Owner() != renderer.Sdl()) {
        // Drawn elsewhere now; the old renderer frees its own texture.
        _texture->Forget();
        _texture.reset();
    }
    // The wrapper can outlive its texture: once the TextSystem has released it, Get() is null and
    // the text is rendered anew.
    if (!_texture || !_texture->Get() || !(_textureKey == *key)) {
        _texture.reset();
        SurfacePtr surface = RenderSurface(*key);
        if (!surface) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer.Sdl(), surface.get());
        if (!texture) {
            _failedKey = key;
            engine().GetLog().Error(Describe() + " cannot be made a texture: " + SDL_GetError());
            return;
        }
        _texture = System()->Adopt(renderer, texture, surface->w, surface->h);
        _textureKey = *key;
        ++_renderCount;
    }

    const float w = static_cast<float>(_texture->Width()) / scale,
                h = static_cast<float>(_texture->Height()) / scale;
    float x = Place(canvasRect.x, canvasRect.width, w, Horizontal(alignment));
    float y = Place(canvasRect.y, canvasRect.height, h, Vertical(alignment));
    // Whole output pixels keep the glyphs as sharp as they were rendered.
    const Rect canvas = renderer.CanvasOnOutput();
    // Snaps in output pixels, then converts back: with the canvas at 10, scale 2 and x 3.3, 16.6
    // rounds to 17 and x becomes 3.5.
    x = (std::round(canvas.x + x * scale) - canvas.x) / scale;
    y = (std::round(canvas.y + y * scale) - canvas.y) / scale;
    _lastDrawn = {x, y, w, h};
    renderer.DrawTexture(_texture->Get(), nullptr, _lastDrawn, tint);
}

std::string Text::Describe() const {
    std::string path = gameObject().Name();
    // Walks up from the object, putting each parent in front: "Label" becomes "Panel/Label", then
    // "Root/Panel/Label".
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent()) path.insert(0, "/").insert(0, p->Name());
    std::string shown = text;
    if (shown.size() > 40) {
        std::size_t cut = 40;
        // UTF-8 continuation bytes have 10 as their top bits. If byte 40 is the second byte of a
        // character, the cut moves back to 39 and drops that character whole.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;  // keep whole characters
        shown = shown.substr(0, cut) + "...";
    }
    return "Text '" + shown + "' on '" + path + "'";
}

}  // namespace engine
