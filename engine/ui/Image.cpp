/*
 * Draws an image as a flat rectangle, a whole picture or nine slices whose middle parts take up
 * the stretching. The plain path fits the aspect and then trims source and target together for a
 * partial fill. The sliced path cuts each axis into three spans, snaps the target spans to whole
 * output pixels and draws the pieces that are not empty, using a clip rectangle for a partial
 * fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

void Image::Draw(Renderer& renderer, const Rect& canvasRect, float alpha) {
    Color tint = color.WithAlpha(color.a * alpha);
    // Returning before LoadPicture means a fully faded image does not request its picture.
    if (tint.a <= 0) return;
    Rect dst = canvasRect;
    const Picture* picture = sprite.empty() ? nullptr : &renderer.LoadPicture(sprite);
    // Sliced images leave here, so preserveAspect has no effect on them. A placeholder takes the
    // plain path instead.
    if (picture && IsSliced() && !renderer.IsPlaceholder(*picture)) {
        DrawSliced(renderer, *picture, dst, tint);
        return;
    }
    Rect src{0, 0, picture ? static_cast<float>(picture->width) : 0,
             picture ? static_cast<float>(picture->height) : 0};
    if (picture && preserveAspect && picture->width > 0 && picture->height > 0) {
        float aspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
        // Takes the largest size of that aspect that fits, then centres it: a 200x100 picture in a
        // 100x100 rectangle gives w = 100, h = 50 and a y offset of 25.
        float w = std::min(dst.width, dst.height * aspect), h = w / aspect;
        dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
    }
    if (filled) {
        float f = _fillAmount;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Both rectangles lose the same fraction, so the picture is cut off rather than
            // squeezed. With f = 0.25 and a width of 200 the cut is 150: Start keeps the first 50
            // units, End moves x by 150 and keeps the last 50.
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
        // The placeholder is drawn without a source rectangle and keeps only the alpha of the
        // tint, not its colour.
        renderer.DrawTexture(picture->texture, nullptr, dst, Color::White().WithAlpha(tint.a));
    } else {
        renderer.DrawPicture(*picture, &src, dst, tint);
    }
}

namespace {

// The three spans of one axis: the two kept edges and the stretched middle. The edges shrink together
// when the length cannot hold both.
struct Spans {
    // Span n runs from at[n] to at[n + 1], so neighbouring spans share an edge.
    float at[4];
};

Spans SourceSpans(float size, float first, float second) {
    // The first border wins when the two overlap: size 10 with borders 8 and 5 gives 0, 8, 8, 10,
    // leaving an empty middle.
    first = std::clamp(first, 0.0f, size);
    second = std::clamp(second, 0.0f, size - first);
    return {{0, first, size - second, size}};
}

// Moves the span ends onto whole output pixels (origin + v * scale). The software renderer truncates each
// rectangle's position and size on its own, so slices placed at fractions leave a pixel's seam between them.
Spans OutputSpans(Spans canvas, float origin, float scale) {
    for (float& v : canvas.at) v = std::round(origin + v * scale);
    return canvas;
}

// One slice between two whole output pixels, as a canvas rectangle a quarter pixel inside the first and half
// a pixel longer, so truncating its position and size gives exactly those pixels.
void SliceSpan(float from, float to, float origin, float scale, float& position, float& length) {
    // The margin absorbs rounding in the division. At scale 2 and origin 0, pixels 10 to 14 become
    // position 5.125 and length 2.25, which scale back to 10.25 and 4.5 and truncate to 10 and 4.
    position = (from + 0.25f - origin) / scale;
    length = (to - from + 0.5f) / scale;
}

Spans TargetSpans(float start, float length, float first, float second) {
    const float both = first + second;
    if (both > length && both > 0) {
        // Edges of 40 and 20 in a length of 30 are halved to 20 and 10, which keeps their ratio
        // and leaves no middle.
        const float shrink = length / both;
        first *= shrink;
        second *= shrink;
    }
    return {{start, start + first, start + length - second, start + length}};
}

// The part of `dst` a fill amount keeps.
Rect FillClip(const Rect& dst, float amount, FillMethod method, FillOrigin origin) {
    // For x = 100, width 200 and amount 0.25 the clip is 50 wide, starting at 100 for Start and at
    // 250 for End.
    Rect clip = dst;
    if (method == FillMethod::Horizontal) {
        clip.width = dst.width * amount;
        if (origin == FillOrigin::End) clip.x = dst.x + dst.width - clip.width;
    } else {
        clip.height = dst.height * amount;
        if (origin == FillOrigin::End) clip.y = dst.y + dst.height - clip.height;
    }
    return clip;
}

}  // namespace

void Image::DrawSliced(Renderer& renderer, const Picture& picture, const Rect& dst, Color tint) const {
    if (dst.width <= 0 || dst.height <= 0) return;
    if (filled && _fillAmount <= 0) return;
    // The slices are laid out for the full rectangle and only clipped, so the borders keep their
    // size as the fill amount changes.
    const Rect clip = filled ? FillClip(dst, _fillAmount, fillMethod, fillOrigin) : dst;
    // At scale 0 the edge spans have no target width, so the middle slice covers the whole
    // rectangle.
    const float scale = borderScale > 0 ? borderScale : 0;
    const Spans sx = SourceSpans(static_cast<float>(picture.width), border.left, border.right);
    const Spans sy = SourceSpans(static_cast<float>(picture.height), border.top, border.bottom);
    const Spans dx =
        TargetSpans(dst.x, dst.width, (sx.at[1] - sx.at[0]) * scale, (sx.at[3] - sx.at[2]) * scale);
    const Spans dy =
        TargetSpans(dst.y, dst.height, (sy.at[1] - sy.at[0]) * scale, (sy.at[3] - sy.at[2]) * scale);
    const float pixels = renderer.Scale();
    // SliceSpan divides by this value. Leaving here also comes before PushClip, which must be
    // paired with PopClip.
    if (pixels <= 0) return;
    const Rect canvas = renderer.CanvasOnOutput();
    const Spans px = OutputSpans(dx, canvas.x, pixels);
    const Spans py = OutputSpans(dy, canvas.y, pixels);
    const bool clipped = clip.width < dst.width || clip.height < dst.height;
    if (clipped) renderer.PushClip(clip);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect source{sx.at[column], sy.at[row], sx.at[column + 1] - sx.at[column],
                              sy.at[row + 1] - sy.at[row]};
            if (source.width <= 0 || source.height <= 0) continue;
            // Spans that round to no pixels must be skipped, because SliceSpan would still give
            // them half a pixel of length.
            if (px.at[column + 1] <= px.at[column] || py.at[row + 1] <= py.at[row]) continue;
            Rect target;
            SliceSpan(px.at[column], px.at[column + 1], canvas.x, pixels, target.x, target.width);
            SliceSpan(py.at[row], py.at[row + 1], canvas.y, pixels, target.y, target.height);
            renderer.DrawPicture(picture, &source, target, tint);
        }
    }
    if (clipped) renderer.PopClip();
}

}  // namespace engine
