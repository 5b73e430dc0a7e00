#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };  // left/top or right/bottom

// A picture from a content path, tinted, optionally filled only in part. Without a picture it draws
// its colour as a solid block.
class Image : public Graphic {
public:
    std::string sprite;  // content path ("pictures/ep1/area1.png")
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool preserveAspect = false;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

private:
    float _fillAmount = 1;
};

}  // namespace engine
