/*
 * Lays children out in a line, with one set of code for rows and columns. Sizes are split into a
 * part along the line and a part across it, worked on in that form, and turned back into x and y
 * by FromAxes. Measure and Place both take their child sizes from ChildSizes, so a fitted
 * rectangle matches what is then placed in it.
 */
#include "engine/widgets/LinearLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Main axis (along the line) and cross axis of a size, and back.
float Along(Vec2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
float Across(Vec2 v, bool vertical) {
    return vertical ? v.x : v.y;
}
Vec2 FromAxes(float along, float across, bool vertical) {
    return vertical ? Vec2{across, along} : Vec2{along, across};
}

}  // namespace

const char* LinearLayoutGroup::KindName() const {
    return _vertical ? "vertical layout group" : "horizontal layout group";
}

// Called from both Measure and Place, since Measure only runs when the group fits its content.
void LinearLayoutGroup::Validate() const {
    for (float v : {spacing, padding.left, padding.right, padding.top, padding.bottom})
        if (!std::isfinite(v))
            throw std::invalid_argument(Describe() + ": spacing and padding must be finite numbers");
}

std::vector<Vec2> LinearLayoutGroup::ChildSizes(const std::vector<GameObject*>& children,
                                                Vec2 ownSize) const {
    // A fitted axis is left uncontrolled: its own size is derived from the children, so deriving
    // theirs from it would be circular.
    const bool controlAlong =
        _vertical ? childControlHeight && !fitContentHeight : childControlWidth && !fitContentWidth;
    const bool controlAcross =
        _vertical ? childControlWidth && !fitContentWidth : childControlHeight && !fitContentHeight;
    const Vec2 area{ownSize.x - padding.left - padding.right, ownSize.y - padding.top - padding.bottom};
    const float n = static_cast<float>(children.size());
    // Three children in a 320 long area with spacing 10 get (320 - 20) / 3 = 100 each. If the gaps
    // alone exceed the area, the length stops at 0 instead of going negative.
    const float shared = n > 0 ? std::max(0.0f, (Along(area, _vertical) - spacing * (n - 1)) / n) : 0;
    const float full = std::max(0.0f, Across(area, _vertical));

    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    for (const GameObject* child : children) {
        const Vec2 own = child->Rect().Size();
        sizes.push_back(FromAxes(controlAlong ? shared : Along(own, _vertical),
                                 controlAcross ? full : Across(own, _vertical), _vertical));
    }
    return sizes;
}

Vec2 LinearLayoutGroup::Measure(const std::vector<GameObject*>& children, Vec2 ownSize) const {
    Validate();
    float along = 0, across = 0;
    for (Vec2 size : ChildSizes(children, ownSize)) {
        along += Along(size, _vertical);
        across = std::max(across, Across(size, _vertical));
    }
    // The check for empty matters: size() is unsigned, so 0 - 1 would wrap to a huge gap count.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    return FromAxes(along + Along(pad, _vertical), across + Across(pad, _vertical), _vertical);
}

void LinearLayoutGroup::Place(const std::vector<GameObject*>& children, Vec2 ownSize) const {
    Validate();
    const std::vector<Vec2> sizes = ChildSizes(children, ownSize);
    const Vec2 area{ownSize.x - padding.left - padding.right, ownSize.y - padding.top - padding.bottom};
    const Vec2 start{padding.left, padding.top};
    const Vec2 align = AlignmentFactor();

    float total = 0;
    for (Vec2 size : sizes) total += Along(size, _vertical);
    if (!sizes.empty()) total += spacing * static_cast<float>(sizes.size() - 1);

    // The free length goes in front of the line by the alignment factor: 60 spare units when
    // centred start it 30 in. When the children are too long the free length is negative, so a
    // centred line sticks out equally at both ends.
    float along = Along(start, _vertical) + (Along(area, _vertical) - total) * Along(align, _vertical);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = sizes[i];
        // Across the line each child is aligned on its own, so children of different sizes share
        // an edge or a centre line.
        const float across = Across(start, _vertical) +
                             (Across(area, _vertical) - Across(size, _vertical)) * Across(align, _vertical);
        PlaceChild(*children[i], FromAxes(along, across, _vertical), size);
        along += Along(size, _vertical) + spacing;
    }
}

}  // namespace engine
