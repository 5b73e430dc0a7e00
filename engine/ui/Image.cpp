#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

void Image::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    Color tint = color.WithAlpha(color.a * alpha);
    if (tint.a <= 0) return;
    Rect dst = canvasRect;
    const Picture* picture = sprite.empty() ? nullptr : &renderer.LoadPicture(sprite);
    Rect src{0, 0, picture ? static_cast<float>(picture->width) : 0,
             picture ? static_cast<float>(picture->height) : 0};
    if (picture && preserveAspect && picture->width > 0 && picture->height > 0) {
        float aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
        float w = std::min(dst.width, dst.height * aspect), h = w / aspect;
        dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
    }
    if (filled) {
        float f = _fillAmount;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            float cut = dst.width * (1 - f), srcCut = src.width * (1 - f);
            if (fillOrigin == FillOrigin::Start) {
                dst.width -= cut;
                src.width -= srcCut;
            } else {
                dst.x += cut;
                dst.width -= cut;
                src.x += srcCut;
                src.width -= srcCut;
            }
        } else {
            float cut = dst.height * (1 - f), srcCut = src.height * (1 - f);
            if (fillOrigin == FillOrigin::Start) {
                dst.height -= cut;
                src.height -= srcCut;
            } else {
                dst.y += cut;
                dst.height -= cut;
                src.y += srcCut;
                src.height -= srcCut;
            }
        }
    }
    if (!picture) {
        renderer.FillRect(dst, tint);
    } else if (renderer.IsPlaceholder(*picture)) {
        renderer.DrawTexture(picture->texture, nullptr, dst, Color::White().WithAlpha(tint.a));
    } else {
        renderer.DrawPicture(*picture, &src, dst, tint);
    }
}

}  // namespace engine
