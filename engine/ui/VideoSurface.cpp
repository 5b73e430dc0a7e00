#include "engine/ui/VideoSurface.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

void VideoSurface::SetTexture(SDL_Texture* texture, int width, int height) {
    _texture = texture;
    _width = width;
    _height = height;
}

void VideoSurface::Draw(Renderer& renderer, const Rect& rect, float alpha) {
    if (!_texture || _width <= 0 || _height <= 0) {
        renderer.FillRect(rect, color.WithAlpha(color.a * alpha));
        return;
    }
    Rect dst = rect;
    Rect src{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    const float aspect = src.width / src.height;
    if (scaleMode == VideoScaleMode::Fit) {
        // Bars in the surface's colour around the picture.
        renderer.FillRect(rect, color.WithAlpha(color.a * alpha));
        float w = std::min(rect.width, rect.height * aspect), h = w / aspect;
        dst = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
    } else if (scaleMode == VideoScaleMode::Fill) {
        // Crop the picture's overflow rather than the surface.
        float rectAspect = rect.width / rect.height;
        if (aspect > rectAspect) {
            float w = src.height * rectAspect;
            src = {(src.width - w) / 2, 0, w, src.height};
        } else {
            float h = src.width / rectAspect;
            src = {0, (src.height - h) / 2, src.width, h};
        }
    }
    // Decoded frames have no transparency: unless faded, they need no blending.
    renderer.DrawTexture(_texture, &src, dst, tint.WithAlpha(tint.a * alpha), false);
}

}  // namespace engine
