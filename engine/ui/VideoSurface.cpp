/*
 * Draws a video texture into the surface's rectangle, fitted with bars, cropped to fill, or
 * stretched. Layout is worked out for the upright picture, and only the final source rectangle is
 * mapped back to the texture's own, possibly turned, pixels. Each Draw also records the output
 * size, which ShownArea then reports to players choosing a size for their pictures.
 */
#include "engine/ui/VideoSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

bool QuarterTurn(int rotation) {
    return rotation == 90 || rotation == 270;
}

// A rectangle of the upright picture (display x display size) in the pixels of the texture that is
// turned `rotation` degrees clockwise to show it.
Rect ToTexture(const Rect& r, int rotation, float textureWidth, float textureHeight) {
    // At 90 degrees a 1920x1080 texture shows as 1080x1920 upright. The upright crop {0, 420,
    // 1080, 1080} becomes {420, 1080 - 0 - 1080 = 0, 1080, 1080} in the texture.
    switch (rotation) {
        case 90:
            return {r.y, textureHeight - r.x - r.width, r.height, r.width};
        case 180:
            return {textureWidth - r.x - r.width, textureHeight - r.y - r.height, r.width, r.height};
        case 270:
            return {textureWidth - r.y - r.height, r.x, r.height, r.width};
        default:
            return r;
    }
}

}  // namespace

void VideoSurface::SetTexture(SDL_Texture* texture, int width, int height, int rotation) {
    _texture = texture;
    _width = width;
    _height = height;
    // Brings negative and large angles into 0..359, so -90 becomes 270 and matches the cases that
    // test for it.
    _rotation = ((rotation % 360) + 360) % 360;
}

Vec2 VideoSurface::ShownArea(float outputScale) const {
    if (_drawnPixels.x > 0 && _drawnPixels.y > 0) return _drawnPixels;
    const Rect rect = gameObject().Rect().WorldRect();
    return {rect.width * outputScale, rect.height * outputScale};
}

Vec2 VideoSurface::FittedSize(VideoScaleMode mode, Vec2 area, int width, int height) {
    // The negated comparisons also turn away NaN areas, which would pass a plain <= 0 test.
    if (width <= 0 || height <= 0 || !(area.x > 0) || !(area.y > 0)) return {0, 0};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Vec2 size = area;
    if (mode == VideoScaleMode::Fill) {
        const float s = std::max(area.x / w, area.y / h);
        size = {w * s, h * s};
    } else if (mode == VideoScaleMode::Fit) {
        const float s = std::min(area.x / w, area.y / h);
        size = {w * s, h * s};
    }
    // One factor for both axes keeps the shape. Fitting 640x360 into 1280x1280 first gives
    // 1280x720, then shrink 0.5 brings it back to 640x360. A very thin result still keeps one
    // pixel per side.
    const float shrink = std::min({1.0f, w / size.x, h / size.y});
    return {std::max(1.0f, std::round(size.x * shrink)), std::max(1.0f, std::round(size.y * shrink))};
}

void VideoSurface::Draw(Renderer& renderer, const Rect& rect, float alpha) {
    const Rect pixels = renderer.CanvasToOutput(rect);
    // Recorded before the early return, so the size is known even while there is no texture.
    _drawnPixels = {pixels.width, pixels.height};
    const Color background = color.WithAlpha(color.a * alpha);
    if (!_texture || _width <= 0 || _height <= 0) {
        renderer.FillRect(rect, background);
        return;
    }
    const bool turned = QuarterTurn(_rotation);
    // The upright picture's size.
    const float width = static_cast<float>(turned ? _height : _width);
    const float height = static_cast<float>(turned ? _width : _height);
    Rect dst = rect;
    Rect src{0, 0, width, height};
    const float aspect = width / height;
    const Color shade = tint.WithAlpha(tint.a * alpha);
    const bool opaquePicture = shade.a >= 1;
    if (scaleMode == VideoScaleMode::Fit) {
        // Takes the widest picture that still fits the height: 16:9 in a 400x400 rectangle gives
        // 400x225, with bars of 87.5 above and below.
        float w = std::min(rect.width, rect.height * aspect), h = w / aspect;
        dst = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
        // The whole rectangle is opaque only if the bars are too; in the other modes the picture
        // alone covers it.
        if (opaquePicture && background.a >= 1) renderer.PaintsOpaque(rect);
        if (!opaquePicture) {
            // A faded picture shows the surface's colour through it.
            renderer.FillRect(rect, background);
        } else if (dst.width < rect.width) {
            // Bars in the surface's colour where the picture does not reach, and nowhere else.
            renderer.FillRect({rect.x, rect.y, dst.x - rect.x, rect.height}, background);
            renderer.FillRect({dst.Right(), rect.y, rect.Right() - dst.Right(), rect.height}, background);
        } else if (dst.height < rect.height) {
            renderer.FillRect({rect.x, rect.y, rect.width, dst.y - rect.y}, background);
            renderer.FillRect({rect.x, dst.Bottom(), rect.width, rect.Bottom() - dst.Bottom()}, background);
        }
    } else {
        if (opaquePicture) renderer.PaintsOpaque(rect);
        if (scaleMode == VideoScaleMode::Fill) {
            // Crop the picture's overflow rather than the surface.
            float rectAspect = rect.width / rect.height;
            // Cutting 1920x1080 for a square takes a 1080 wide strip starting at x = 420; a
            // picture narrower than the rectangle loses top and bottom instead.
            if (aspect > rectAspect) {
                float w = height * rectAspect;
                src = {(width - w) / 2, 0, w, height};
            } else {
                float h = width / rectAspect;
                src = {0, (height - h) / 2, width, h};
            }
        }
    }
    const Rect source = ToTexture(src, _rotation, static_cast<float>(_width), static_cast<float>(_height));
    // Decoded frames have no transparency: unless faded, they need no blending.
    renderer.DrawTexture(_texture, &source, dst, shade, false, _rotation);
}

}  // namespace engine
