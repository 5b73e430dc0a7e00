// engine/text: TrueType labels. Text is a UI graphic rendered at output resolution into a texture it
// keeps until what it shows changes. The TextSystem (an engine service, made on first use) holds the
// font files, the FontCache (fonts by file and size, opened through TtfLibrary) and every text
// texture, which it releases when their renderer closes.
// Configured by the font files on the TextSystem (DejaVu Sans by default). Depends on ui, log and
// SDL2_ttf.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TextSystem;
class TextTexture;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UTF-8 label placed in its rectangle by `alignment`. It is rendered at output resolution (so it
// stays sharp in a big window) into a texture that is kept until the text, size, boldness, colour
// (red, green, blue), wrap width or output scale change; alpha (the colour's and the canvas groups')
// only modulates that texture. The glyphs carry their colour because a colour-modulated copy is many
// times slower than a plain one on the software renderer. Without `wrap` it is one line (or its own
// explicit lines) that may overflow the rectangle.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = false;  // wrap to the rectangle's width
    bool bold = false;

    Text();
    explicit Text(std::string value, float size = 40);
    ~Text() override;

    void SetText(std::string value) { text = std::move(value); }

    // The size the text takes in canvas units (wrapped to the rectangle's width when `wrap` is set);
    // zero when there is nothing to draw. Measured at the scale of the last draw.
    Vec2 PreferredSize();

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

    // How many times the text was rendered into a texture.
    int RenderCount() const { return _renderCount; }
    // Where the last draw put the text on the canvas; empty when it drew nothing.
    const Rect& LastDrawnRect() const { return _lastDrawn; }

private:
    struct RenderKey {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        std::uint8_t red = 0, green = 0, blue = 0;
        int wrapWidth = 0;  // pixels; 0 breaks at newlines only
        bool multiline = false;
        int lineAlign = 0;  // 0 left, 1 centre, 2 right; matters for several lines only
        std::uint64_t fontGeneration = 0;
        friend bool operator==(const RenderKey&, const RenderKey&) = default;
    };

    TextSystem* System();
    std::optional<RenderKey> MakeKey(float rectWidth, float scale);
    // Null when the font is unusable or rendering failed (reported once per key).
    SurfacePtr RenderSurface(const RenderKey& key);
    std::string Describe() const;

    TextSystem* _system = nullptr;
    std::weak_ptr<const void> _systemAlive;
    std::shared_ptr<TextTexture> _texture;
    RenderKey _textureKey;
    std::optional<RenderKey> _failedKey;
    std::optional<RenderKey> _measuredKey;
    int _measuredWidth = 0;
    int _measuredHeight = 0;
    float _lastScale = 1;
    int _renderCount = 0;
    Rect _lastDrawn;
};

}  // namespace engine
