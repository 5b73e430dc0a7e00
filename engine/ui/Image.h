#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFit.h"

namespace engine {

struct Picture;

enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };  // left/top or right/bottom

// A picture from a content path, tinted, optionally filled only in part. Without a picture it draws
// its colour as a solid block.
//
// A sliced picture (any border above 0) keeps its edges: the corners are drawn at their pixel size times
// borderScale in canvas units, the edges stretch along one axis and the middle along both, so panels and
// buttons of any size keep their rounded corners. A rectangle smaller than two borders shrinks them in
// proportion. The fit does not apply to it; the fill amount clips it.
class Image : public Graphic {
public:
    // Picture pixels at each edge that are not stretched.
    struct Border {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };

    std::string sprite;  // content path ("pictures/ep1/area1.png")
    Border border;
    // Canvas units per picture pixel for the sliced edges.
    float borderScale = 1;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    ImageFit fit = ImageFit::Stretch;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    bool IsSliced() const {
        return border.left > 0 || border.top > 0 || border.right > 0 || border.bottom > 0;
    }

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

private:
    void DrawSliced(Renderer& renderer, const Picture& picture, const Rect& dst, Color tint) const;
    float _fillAmount = 1;
};

}  // namespace engine
