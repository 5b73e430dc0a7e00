#pragma once

#include "engine/ui/Graphic.h"

struct SDL_Texture;

namespace engine {

enum class VideoScaleMode { Fit, Fill, Stretch };

// Shows the texture a media player keeps up to date. The player owns the texture and must clear the
// surface before it destroys it. Without a texture the surface draws its colour (black by default).
class VideoSurface : public Graphic {
public:
    VideoSurface() { color = Color::Black(); }

    VideoScaleMode scaleMode = VideoScaleMode::Fit;
    Color tint = Color::White();

    // `rotation` (0, 90, 180 or 270, clockwise) turns the texture upright as it is drawn: a clip
    // filmed on its side is shown at its display size.
    void SetTexture(SDL_Texture* texture, int width, int height, int rotation = 0);
    void ClearTexture() { SetTexture(nullptr, 0, 0); }
    SDL_Texture* Texture() const { return _texture; }
    bool HasPicture() const { return _texture != nullptr; }
    int Rotation() const { return _rotation; }

    // The surface's rectangle in output pixels, as last drawn or, before its first drawing, as laid
    // out now at `outputScale` output pixels per canvas unit. Players scale their pictures to it.
    Vec2 ShownArea(float outputScale) const;
    // The size at which `mode` shows a picture of `width` x `height` (upright) in `area`, never
    // larger than the picture itself (the renderer stretches one shown bigger); {0, 0} without an area.
    static Vec2 FittedSize(VideoScaleMode mode, Vec2 area, int width, int height);

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

private:
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    int _rotation = 0;
    Vec2 _drawnPixels;  // the surface's rectangle in output pixels when it was last drawn
};

}  // namespace engine
