#pragma once

#include "engine/widgets/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filling each row left to right, rows top to bottom. The column
// count comes from the constraint: as many as fit the padded width (flexible; with a fitted width,
// the smallest square-ish grid), a fixed number of columns, or as many as a fixed number of rows need.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows the children take for an own rectangle of this size.
    struct Shape {
        int columns = 0, rows = 0;
    };
    Shape ShapeFor(std::size_t childCount, Vec2 ownSize) const;

protected:
    Vec2 Measure(const std::vector<GameObject*>& children, Vec2 ownSize) const override;
    void Place(const std::vector<GameObject*>& children, Vec2 ownSize) const override;
    const char* KindName() const override { return "grid layout group"; }

private:
    void Validate() const;
    // The children's block, without padding.
    Vec2 BlockSize(Shape shape) const;
};

}  // namespace engine
