#pragma once

#include "engine/widgets/LayoutGroup.h"

namespace engine {

// Children in a row or a column with `spacing` between them. With childControlWidth/Height the group
// sets that size: along the line the free length is shared equally, across it each child fills the
// padded area. Otherwise each child keeps its own size.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

    bool IsVertical() const { return _vertical; }

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

    Vec2 Measure(const std::vector<GameObject*>& children, Vec2 ownSize) const override;
    void Place(const std::vector<GameObject*>& children, Vec2 ownSize) const override;
    const char* KindName() const override;

private:
    // Each child's size for the given own size: controlled axes decided here, the rest its own.
    std::vector<Vec2> ChildSizes(const std::vector<GameObject*>& children, Vec2 ownSize) const;
    void Validate() const;

    bool _vertical;
};

}  // namespace engine
