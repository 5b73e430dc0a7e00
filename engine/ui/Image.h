#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };  // left/top or right/bottom

// A picture from a content path, tinted, optionally filled only in part.
class Image : public Component {
public:
    std::string sprite;  // content path ("pictures/ep1/area1.png"); empty draws the tint as a block
    Color color{};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool raycastTarget = true;

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

private:
    float _fillAmount = 1;
};

}  // namespace engine
