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

    void SetTexture(SDL_Texture* texture, int width, int height);
    void ClearTexture() { SetTexture(nullptr, 0, 0); }
    SDL_Texture* Texture() const { return _texture; }
    bool HasPicture() const { return _texture != nullptr; }

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

private:
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
