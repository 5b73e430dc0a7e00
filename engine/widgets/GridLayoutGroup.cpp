/*
 * Lays children out in equal cells, row by row from the top left. ShapeFor validates the settings
 * and turns the child count and available width into columns and rows, and BlockSize turns that
 * shape into the size of the cells with their gaps. Measure adds the padding to give the size the
 * grid wants, while Place aligns the block inside the padded area and positions each child. Both
 * use the same shape calculation, so they agree when given the same children and size.
 */
#include "engine/widgets/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

void GridLayoutGroup::Validate() const {
    // Finiteness is tested first because the comparisons below are false for NaN and would let it
    // through. Negative spacing is allowed, so cells may overlap.
    for (float v : {cellSize.x, cellSize.y, spacing.x, spacing.y, padding.left, padding.right, padding.top,
                    padding.bottom})
        if (!std::isfinite(v))
            throw std::invalid_argument(Describe() +
                                        ": cell size, spacing and padding must be finite numbers");
    if (cellSize.x < 0 || cellSize.y < 0)
        throw std::invalid_argument(Describe() + ": cell size " + std::to_string(cellSize.x) + " x " +
                                    std::to_string(cellSize.y) + " is negative");
    if (constraint != Constraint::Flexible && constraintCount < 1)
        throw std::invalid_argument(Describe() + ": constraint count must be at least 1, not " +
                                    std::to_string(constraintCount));
    // ShapeFor divides by this sum when it fits columns to the width.
    if (constraint == Constraint::Flexible && !fitContentWidth && cellSize.x + spacing.x <= 0)
        throw std::invalid_argument(Describe() + ": a flexible grid needs cell width plus spacing above 0");
}

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(std::size_t childCount, Vec2 ownSize) const {
    Validate();
    if (childCount == 0) return {};
    const int n = static_cast<int>(childCount);
    int columns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = constraintCount;
            break;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns. The row count is then
            // derived again from the columns, so it can fall below the constraint: 5 children with
            // 4 rows give 2 columns and 3 rows.
            columns = (n + constraintCount - 1) / constraintCount;
            break;
        case Constraint::Flexible:
            if (fitContentWidth) {
                // Near square, wider rather than taller: 5 children give 3 columns and 2 rows. The
                // own width is not used here.
                columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
            } else {
                // A little slack so a width that fits exactly is not lost to rounding.
                const float width = ownSize.x - padding.left - padding.right;
                // The last column has no gap after it, so one spacing is added to the width before
                // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3
                // columns.
                columns =
                    static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x) + 1e-4f));
            }
            break;
    }
    // At least one column remains however narrow the object is, and never more than there are
    // children: 3 children under a fixed count of 5 form a block 3 columns wide, which is what
    // gets aligned.
    columns = std::clamp(columns, 1, n);
    return {columns, (n + columns - 1) / columns};
}

Vec2 GridLayoutGroup::BlockSize(Shape shape) const {
    if (shape.columns == 0) return {0, 0};
    const auto cols = static_cast<float>(shape.columns), rows = static_cast<float>(shape.rows);
    return {cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
}

Vec2 GridLayoutGroup::Measure(const std::vector<GameObject*>& children, Vec2 ownSize) const {
    const Vec2 block = BlockSize(ShapeFor(children.size(), ownSize));
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

void GridLayoutGroup::Place(const std::vector<GameObject*>& children, Vec2 ownSize) const {
    const Shape shape = ShapeFor(children.size(), ownSize);
    if (shape.columns == 0) return;
    const Vec2 block = BlockSize(shape);
    const Vec2 align = AlignmentFactor();
    const Vec2 area{ownSize.x - padding.left - padding.right, ownSize.y - padding.top - padding.bottom};
    // The factor shares out the free space: with 400 available, a block of 320 and a factor of
    // 0.5, the block starts 40 after the left padding. A block larger than the area makes the free
    // space negative, so with a factor above 0 it starts before the padding edge.
    const Vec2 origin{padding.left + (area.x - block.x) * align.x,
                      padding.top + (area.y - block.y) * align.y};
    for (std::size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        const int column = static_cast<int>(i) % shape.columns;
        const int row = static_cast<int>(i) / shape.columns;
        PlaceChild(*children[i],
                   {origin.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                    origin.y + static_cast<float>(row) * (cellSize.y + spacing.y)},
                   cellSize);
    }
}

}  // namespace engine
