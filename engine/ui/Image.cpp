/*
 * Draws an image as a solid block, a fitted picture or a nine-part sliced picture, and applies
 * partial filling in each case. Draw settles the tint and the picture first, then hands sliced
 * pictures to DrawSliced and takes the rest through fitting, fill trimming and one final draw
 * call. Source rectangles are in picture pixels and target rectangles in canvas units, so both
 * must be cut by matching proportions.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Narrows the target (contain) or the source (cover) so that the picture keeps its proportions.
void ApplyFit(ImageFit fit, Rect& src, Rect& dst) {
    // Rejecting empty sizes here keeps the divisions below from dividing by zero.
    if (fit == ImageFit::Stretch || src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0)
        return;
    const float aspect = src.width / src.height;
    if (fit == ImageFit::Contain) {
        // A 200 x 100 picture in a 100 x 100 target has aspect 2, so w is 100, h is 50 and the
        // result sits 25 units down.
        const float w = std::min(dst.width, dst.height * aspect), h = w / aspect;
        dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
    } else if (aspect > dst.width / dst.height) {
        // The same picture under cover keeps the full target and reads only the middle 100 pixels
        // of its width, from x = 50.
        const float w = src.height * dst.width / dst.height;
        src = {src.x + (src.width - w) / 2, src.y, w, src.height};
    } else {
        const float h = src.width * dst.height / dst.width;
        src = {src.x, src.y + (src.height - h) / 2, src.width, h};
    }
}

}  // namespace

void Image::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    Color tint = color.WithAlpha(color.a * alpha);
    // Returning before the lookup means a fully transparent image does not ask for its picture.
    if (tint.a <= 0) return;
    Rect dst = canvasRect;
    const Picture* picture = sprite.empty() ? nullptr : &renderer.LoadPicture(sprite);
    // A placeholder skips slicing, since the borders are measured in the real picture's pixels.
    if (picture && IsSliced() && !renderer.IsPlaceholder(*picture)) {
        DrawSliced(renderer, *picture, dst, tint);
        return;
    }
    Rect src{0, 0, picture ? static_cast<float>(picture->width) : 0,
             picture ? static_cast<float>(picture->height) : 0};
    if (picture) ApplyFit(fit, src, dst);
    if (filled) {
        float f = _fillAmount;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Both rectangles lose the same fraction, so the visible part is not squashed. At f =
            // 0.25, a 200-wide target keeps 50 units and a 100-wide source keeps 25 pixels. The
            // fraction is of the fitted picture, not of the whole canvas rectangle.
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
        // The null source ignores any crop made above, and white leaves the image's own colour
        // out, keeping only its alpha.
        renderer.DrawTexture(picture->texture, nullptr, dst, Color::White().WithAlpha(tint.a));
    } else {
        renderer.DrawPicture(*picture, &src, dst, tint);
    }
}

namespace {

// The three spans of one axis: the two kept edges and the stretched middle. The edges shrink together
// when the length cannot hold both.
struct Spans {
    float at[4];
};

Spans SourceSpans(float size, float first, float second) {
    first = std::clamp(first, 0.0f, size);
    // The first edge has priority: size 10 with edges 8 and 6 gives 8 and 2, leaving an empty
    // middle.
    second = std::clamp(second, 0.0f, size - first);
    return {{0, first, size - second, size}};
}

Spans TargetSpans(float start, float length, float first, float second) {
    const float both = first + second;
    if (both > length && both > 0) {
        const float shrink = length / both;
        first *= shrink;
        second *= shrink;
    }
    return {{start, start + first, start + length - second, start + length}};
}

}  // namespace

void Image::DrawSliced(Renderer& renderer, const Picture& picture, const Rect& dst, Color tint) const {
    if (dst.width <= 0 || dst.height <= 0) return;
    // Filling clips the finished layout instead of resizing it, so corners keep their size as the
    // amount changes.
    Rect clip = dst;
    if (filled) {
        const float f = _fillAmount;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            clip.width = dst.width * f;
            if (fillOrigin == FillOrigin::End) clip.x = dst.x + dst.width - clip.width;
        } else {
            clip.height = dst.height * f;
            if (fillOrigin == FillOrigin::End) clip.y = dst.y + dst.height - clip.height;
        }
    }
    const float scale = borderScale > 0 ? borderScale : 0;
    const Spans sx = SourceSpans(static_cast<float>(picture.width), border.left, border.right);
    const Spans sy = SourceSpans(static_cast<float>(picture.height), border.top, border.bottom);
    // Target edges come from the clamped source spans, so an oversized border scales only the
    // pixels it really covers.
    const Spans dx =
        TargetSpans(dst.x, dst.width, (sx.at[1] - sx.at[0]) * scale, (sx.at[3] - sx.at[2]) * scale);
    const Spans dy =
        TargetSpans(dst.y, dst.height, (sy.at[1] - sy.at[0]) * scale, (sy.at[3] - sy.at[2]) * scale);
    // The one flag decides both push and pop, which keeps the clip stack balanced.
    const bool clipped = clip.width < dst.width || clip.height < dst.height;
    if (clipped) renderer.PushClip(clip);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect source{sx.at[column], sy.at[row], sx.at[column + 1] - sx.at[column],
                              sy.at[row + 1] - sy.at[row]};
            const Rect target{dx.at[column], dy.at[row], dx.at[column + 1] - dx.at[column],
                              dy.at[row + 1] - dy.at[row]};
            // Edges without a border give empty cells; with only a left border, two of the nine
            // are drawn.
            if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) continue;
            renderer.DrawPicture(picture, &source, target, tint);
        }
    }
    if (clipped) renderer.PopClip();
}

}  // namespace engine
